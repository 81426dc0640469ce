#pragma once

// Where the running executable lies, for the data folders beside it.

#include <filesystem>

namespace exe {

// The running executable's file, from the kernel's link to it; empty when unknown
std::filesystem::path file();
// Its folder: from the file, else Qt's application folder once the application object
// exists; empty when neither is known
std::filesystem::path folder();

} // namespace exe
