#include "draw/Zippy.h"

#include <QFile>

#include <zip.h>

namespace zippy {

bool Archive::open(const QString& path)
{
    close();
    const QByteArray name = QFile::encodeName(path);
    int error = 0;
    fZip = zip_open(name.constData(), ZIP_RDONLY, &error);
    return fZip != nullptr;
}

void Archive::close() noexcept
{
    if (fZip) {
        zip_discard(fZip);
        fZip = nullptr;
    }
}

std::optional<std::string> Archive::read(const char* name) const
{
    if (!fZip)
        return std::nullopt;
    const zip_int64_t index = zip_name_locate(fZip, name, 0);
    if (index < 0)
        return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(fZip, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        st.size > MAX_ENTRY_SIZE)
        return std::nullopt;
    zip_file_t* file = zip_fopen_index(fZip, index, 0);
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
        const zip_int64_t n = zip_fread(file, data.data() + got, data.size() - got);
        if (n < 0)
            ok = false;
        else if (n == 0)
            break;
        else
            got += static_cast<uint64_t>(n);
        if (got > st.size)
            ok = false;
    }
    zip_fclose(file);
    if (!ok || got != st.size)
        return std::nullopt;
    data.resize(got);
    return data;
}

} // namespace zippy
