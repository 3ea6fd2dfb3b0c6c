#pragma once
#include <string>
#include <string_view>

namespace ksd {

// A statement file's text in UTF-8. German bank exports come in UTF-8 or in
// Windows-1252 / ISO-8859-1: a byte-order mark or an XML declaration says
// which, else bytes that are no valid UTF-8 mean Windows-1252 (which agrees
// with ISO-8859-1 on every printable character). Throws StatementError when
// the text cannot be converted, or is UTF-8 in its form but holds UTF-16
// surrogates or overlong forms.
// The bytes are taken over: UTF-8 stays where it is (without its
// byte-order mark), other text is converted piece by piece and the bytes
// released, so that a statement of many megabytes is held once.
std::string statementToUtf8(std::string bytes);

// Well-formed UTF-8 without surrogates and overlong forms.
bool isValidUtf8(std::string_view text);

}  // namespace ksd
