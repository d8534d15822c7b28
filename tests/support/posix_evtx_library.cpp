#include "support/posix_evtx_library.h"

#include <libevtx.h>

#include <filesystem>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace evtx_library {

namespace {

/// libevtx's word on the first cause of error, which it frees: the innermost message of its
/// backtrace without the function's name; "unknown error" when there is none.
std::string TakeError(libevtx_error_t*& error) {
    if (error == nullptr) return "unknown error";
    char text[2048] = {};
    const bool written = libevtx_error_backtrace_sprint(error, text, sizeof text) > 0;
    libevtx_error_free(&error);
    if (!written) return "unknown error";
    std::string_view cause(text);
    cause = cause.substr(0, cause.find('\n'));
    if (const std::size_t colon = cause.find(": ");
        colon != std::string_view::npos &&
        cause.substr(0, colon).find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") ==
            std::string_view::npos) {
        cause.remove_prefix(colon + 2);
    }
    while (!cause.empty() && (cause.back() == '.' || cause.back() == '\r' || cause.back() == ' ')) {
        cause.remove_suffix(1);
    }
    return cause.empty() ? "unknown error" : std::string(cause);
}

void DropError(libevtx_error_t*& error) {
    if (error != nullptr) libevtx_error_free(&error);
}

/// A UTF-8 string of the record through a size getter and a copy getter (sizes count the
/// terminating zero); nothing when it is not there or cannot be had.
template <typename SizeOf, typename CopyOf>
std::optional<std::string> Utf8String(libevtx_record_t* record, SizeOf sizeOf, CopyOf copyOf) {
    libevtx_error_t* error = nullptr;
    size_t size = 0;
    if (sizeOf(record, &size, &error) != 1 || size == 0) {
        DropError(error);
        return std::nullopt;
    }
    std::vector<uint8_t> text(size);
    if (copyOf(record, text.data(), size, &error) != 1) {
        DropError(error);
        return std::nullopt;
    }
    std::size_t length = 0;
    while (length < size && text[length] != 0) ++length;
    return std::string(reinterpret_cast<const char*>(text.data()), length);
}

}  // namespace

// libevtx's handles are intptr_t, so the header names them without including libevtx.h.
static_assert(std::is_same_v<libevtx_record_t, intptr_t> &&
              std::is_same_v<libevtx_file_t, intptr_t>);

Record::~Record() {
    if (handle_ != nullptr) libevtx_record_free(&handle_, nullptr);
}

Record::Record(Record&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

Record& Record::operator=(Record&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
}

std::optional<uint32_t> Record::EventIdentifier() {
    libevtx_error_t* error = nullptr;
    uint32_t identifier = 0;
    if (libevtx_record_get_event_identifier(handle_, &identifier, &error) != 1) {
        DropError(error);
        return std::nullopt;
    }
    return identifier;
}

std::optional<std::string> Record::Provider() {
    return Utf8String(handle_, libevtx_record_get_utf8_source_name_size,
                      libevtx_record_get_utf8_source_name);
}

std::optional<std::string> Record::Xml() {
    return Utf8String(handle_, libevtx_record_get_utf8_xml_string_size,
                      libevtx_record_get_utf8_xml_string);
}

File::File() {
    libevtx_file_t* file = nullptr;
    if (libevtx_file_initialize(&file, nullptr) == 1) handle_ = file;
}

File::~File() {
    if (handle_ == nullptr) return;
    if (open_) libevtx_file_close(handle_, nullptr);
    libevtx_file_free(&handle_, nullptr);
}

bool File::Open(const std::string& path, std::string& problem) {
    if (handle_ == nullptr) {
        problem = "libevtx could not be set up";
        return false;
    }
    // libevtx's own path handling on Windows takes a path rooted without a drive ("/logs/x")
    // for a relative one; the platform's full path is what it understands everywhere.
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    const std::string opened = ec ? path : full.string();
    libevtx_error_t* failure = nullptr;
    if (libevtx_file_open(handle_, opened.c_str(), LIBEVTX_OPEN_READ, &failure) != 1) {
        problem = TakeError(failure);
        return false;
    }
    open_ = true;
    return true;
}

int File::RecordCount() {
    if (!open_) return 0;
    libevtx_error_t* error = nullptr;
    int count = 0;
    if (libevtx_file_get_number_of_records(handle_, &count, &error) != 1) {
        DropError(error);
        return 0;
    }
    return count;
}

bool File::IsCorrupted() {
    if (!open_) return false;
    libevtx_error_t* error = nullptr;
    const int result = libevtx_file_is_corrupted(handle_, &error);
    DropError(error);
    return result != 0;
}

std::optional<Record> File::RecordAt(int index, std::string& problem) {
    libevtx_error_t* failure = nullptr;
    libevtx_record_t* record = nullptr;
    if (!open_ || libevtx_file_get_record_by_index(handle_, index, &record, &failure) != 1) {
        problem = TakeError(failure);
        return std::nullopt;
    }
    return Record(record);
}

}  // namespace evtx_library
