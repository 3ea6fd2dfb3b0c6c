/*
 * Starts the program with the platform parts of the terminal backend.
 */
#include "app/launcher.hpp"
#include "platform/terminal/terminal_backend.hpp"

int main(int argc, char** argv) {
  return ksd::launch(argc, argv, ksd::makeTerminalPlatformParts);
}
