#pragma once

// Read-only access to a ZIP archive: open it by path, read one entry whole.

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

struct zip;

namespace zippy {

class Archive
{
public:
    // Entries claiming more bytes than this are refused: a damaged archive could otherwise
    // ask for any amount of memory.
    static constexpr uint64_t MAX_ENTRY_SIZE = 256 << 20;

    Archive() noexcept = default;
    explicit Archive(const QString& path) { open(path); }
    ~Archive() { close(); }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Closes what is open, then opens the archive; false when it is missing or no ZIP.
    bool open(const QString& path);
    void close() noexcept;
    bool isOpen() const noexcept { return fZip != nullptr; }

    // The whole entry; nothing when the archive is closed, the entry is missing, too big,
    // or its data are damaged (a bad checksum included).
    std::optional<std::string> read(const char* name) const;

private:
    zip* fZip = nullptr;
};

} // namespace zippy
