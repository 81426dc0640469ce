#pragma once

// A shared library opened on first need rather than linked: what only a few features use
// (the web, the emoji archive) then costs nothing at start, when the loader would otherwise
// map and bind the library and everything it pulls in.

#include <string>

namespace dynlib {

class Library
{
public:
    Library() = default;
    ~Library(); // keeps the library mapped: code may still point into it
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // False, with error() saying why, when the file cannot be loaded.
    bool open(const char* fileName);
    bool isOpen() const { return fHandle != nullptr; }
    const std::string& error() const { return fError; }

    // Null, with error() saying why, when the library lacks the name.
    void* symbol(const char* name);

    // Fills p with the function the library exports under name; false if it has none.
    template <class Fn> bool get(Fn*& p, const char* name)
    {
        p = reinterpret_cast<Fn*>(symbol(name));
        return p != nullptr;
    }

private:
    void* fHandle = nullptr;
    std::string fError;
};

} // namespace dynlib
