/*
 * Loads a shared library through dlopen and finds symbols in it. Each failure leaves its text in
 * fError for error(), and symbol returns null until open succeeds.
 */
#include "core/i_DynLib.h"

#include <dlfcn.h>

namespace dynlib {

Library::~Library() = default;

bool Library::open(const char* fileName)
{
    // An already open library is kept, whatever file name is passed now.
    if (fHandle)
        return true;
    fHandle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!fHandle) {
        const char* why = dlerror();
        fError = why ? why : std::string("Cannot load ") + fileName;
    }
    return fHandle != nullptr;
}

void* Library::symbol(const char* name)
{
    if (!fHandle)
        return nullptr;
    dlerror(); // a null symbol is legal: only dlerror tells a missing one
    void* p = dlsym(fHandle, name);
    if (!p) {
        const char* why = dlerror();
        fError = why ? why : std::string("No symbol ") + name;
    }
    return p;
}

} // namespace dynlib
