#pragma once
// Registers every instrument family: their catalogue entries and the protocols of their windows.
// Called where the program, the command-line tool and the tests are wired together.
namespace vantrel {

void registerEveryFamily();

}  // namespace vantrel
