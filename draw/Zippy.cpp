#include "draw/Zippy.h"

#include "core/i_DynLib.h"

#include <QFile>

#include <zip.h>

namespace zippy {

namespace {

// The libzip functions we call, resolved when the first archive opens: libzip and the
// crypto library it pulls in are not loaded at program start.
struct LibZip
{
    decltype(&zip_open) open = nullptr;
    decltype(&zip_discard) discard = nullptr;
    decltype(&zip_name_locate) name_locate = nullptr;
    decltype(&zip_stat_init) stat_init = nullptr;
    decltype(&zip_stat_index) stat_index = nullptr;
    decltype(&zip_fopen_index) fopen_index = nullptr;
    decltype(&zip_fread) fread = nullptr;
    decltype(&zip_fclose) fclose = nullptr;

    bool resolve(dynlib::Library& lib)
    {
        return lib.get(open, "zip_open") && lib.get(discard, "zip_discard") &&
               lib.get(name_locate, "zip_name_locate") && lib.get(stat_init, "zip_stat_init") &&
               lib.get(stat_index, "zip_stat_index") && lib.get(fopen_index, "zip_fopen_index") &&
               lib.get(fread, "zip_fread") && lib.get(fclose, "zip_fclose");
    }
};

// Null when the library is missing: then no archive opens.
const LibZip* libZip()
{
    static const LibZip* const api = []() -> const LibZip* {
        static dynlib::Library lib;
        static LibZip table;
        if (!lib.open("libzip.so.4") || !table.resolve(lib))
            return nullptr;
        return &table;
    }();
    return api;
}

} // namespace

bool Archive::open(const QString& path)
{
    close();
    auto api = libZip();
    if (!api)
        return false;
    const QByteArray name = QFile::encodeName(path);
    int error = 0;
    fZip = api->open(name.constData(), ZIP_RDONLY, &error);
    return fZip != nullptr;
}

void Archive::close() noexcept
{
    if (fZip) {
        libZip()->discard(fZip);
        fZip = nullptr;
    }
}

std::optional<std::string> Archive::read(const char* name) const
{
    if (!fZip)
        return std::nullopt;
    const LibZip& z = *libZip(); // an open archive means the library is here
    const zip_int64_t index = z.name_locate(fZip, name, 0);
    if (index < 0)
        return std::nullopt;
    zip_stat_t st;
    z.stat_init(&st);
    if (z.stat_index(fZip, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        st.size > MAX_ENTRY_SIZE)
        return std::nullopt;
    zip_file_t* file = z.fopen_index(fZip, index, 0);
    if (!file)
        return std::nullopt;

    std::string data;
    data.reserve(st.size + 1);
    data.resize(st.size);
    uint64_t got = 0;
    bool ok = true;
    while (ok) {
        // One byte of room beyond the stated size: an entry longer than its header says
        // is as damaged as a shorter one.
        if (got == data.size())
            data.resize(got + 1);
        const zip_int64_t n = z.fread(file, data.data() + got, data.size() - got);
        if (n < 0)
            ok = false;
        else if (n == 0)
            break;
        else
            got += static_cast<uint64_t>(n);
        if (got > st.size)
            ok = false;
    }
    z.fclose(file);
    if (!ok || got != st.size)
        return std::nullopt;
    data.resize(got);
    return data;
}

} // namespace zippy
