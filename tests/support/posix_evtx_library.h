#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

/// The few calls of libevtx that reading a saved .evtx needs, with its handles owned and its
/// errors turned into text. Kept apart so that only this file sees the C interface.
namespace evtx_library {

/// One record as libevtx gives it. Its binary XML is parsed once libevtx hands it out; the
/// getters read from that, and Xml() renders the whole record.
class Record {
  public:
    ~Record();
    Record(Record&&) noexcept;
    Record& operator=(Record&&) noexcept;

    /// System/EventID; nothing when the record has none.
    std::optional<uint32_t> EventIdentifier();
    /// System/Provider@Name in UTF-8; nothing when the record has none.
    std::optional<std::string> Provider();
    /// The record as XML text in UTF-8; nothing when libevtx cannot render it.
    std::optional<std::string> Xml();

  private:
    friend class File;
    explicit Record(intptr_t* handle) : handle_(handle) {}
    intptr_t* handle_;
};

/// A .evtx file opened through libevtx.
class File {
  public:
    File();
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    /// Opens path for reading: libevtx checks the file header and walks the chunks. False with
    /// problem set to libevtx's reason.
    bool Open(const std::string& path, std::string& problem);

    /// The records libevtx lists as allocated (recovered ones left out), 0 before Open.
    int RecordCount();
    /// True when libevtx found the file damaged while it opened it: a checksum that fails, a
    /// chunk that does not read, or a header that counts other chunks than the file holds.
    bool IsCorrupted();
    /// The record at index (0 to RecordCount() - 1, in file order); nothing with problem
    /// set when libevtx cannot read it.
    std::optional<Record> RecordAt(int index, std::string& problem);

  private:
    intptr_t* handle_ = nullptr;
    bool open_ = false;
};

}  // namespace evtx_library
