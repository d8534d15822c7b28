#include "report/spill_buffer.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "report/report_output.h"
#include "report/temporary_file.h"

namespace {

// Callers set errno to 0 before the failing call, so that a value left from earlier is not given
// as the cause.
[[noreturn]] void ThrowFileError() {
    const int error = errno;
    throw ReportWriteError(std::string("cannot keep the report in a temporary file: ") +
                               (error != 0 ? std::strerror(error) : "it refused a read or write"),
                           false);
}

}  // namespace

SpillBuffer::SpillBuffer(std::size_t memoryLimit) : memoryLimit_(memoryLimit) {}

void SpillBuffer::Append(std::string_view bytes) {
    // Exactly the limit still stays in memory: with a limit of 10, 6 bytes and then 4 do, and one
    // more moves everything.
    if (!file_ && memory_.size() + bytes.size() > memoryLimit_) MoveToFile();
    if (file_) {
        // The C library asks for a seek between a read and the next write.
        if (readSinceAppend_) Seek(size_);
        readSinceAppend_ = false;
        errno = 0;
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) {
            ThrowFileError();
        }
    } else {
        memory_.append(bytes);
    }
    size_ += bytes.size();
}

void SpillBuffer::ReadAt(uint64_t offset, std::size_t count, std::string& into) {
    // Compared by subtraction, because offset + count could wrap around.
    if (offset > size_ || count > size_ - offset) {
        throw std::out_of_range("SpillBuffer::ReadAt past the bytes written");
    }
    if (!file_) {
        into.assign(memory_, static_cast<std::size_t>(offset), count);
        return;
    }
    Seek(offset);
    readSinceAppend_ = true;
    into.resize(count);
    errno = 0;
    if (std::fread(into.data(), 1, count, file_.get()) != count) ThrowFileError();
}

void SpillBuffer::MoveToFile() {
    errno = 0;
    file_.reset(OpenTemporaryFile());
    if (!file_) ThrowFileError();
    // A buffer of its own: without one the C library keeps a few KiB whatever size is asked,
    // and a system call for each few KiB is most of what the file costs.
    fileBuffer_ = std::make_unique<char[]>(kFileBuffer);
    if (std::setvbuf(file_.get(), fileBuffer_.get(), _IOFBF, kFileBuffer) != 0) ThrowFileError();
    if (std::fwrite(memory_.data(), 1, memory_.size(), file_.get()) != memory_.size()) {
        ThrowFileError();
    }
    std::string().swap(memory_);
}

void SpillBuffer::Seek(uint64_t offset) {
    errno = 0;
    if (!SeekTemporaryFile(file_.get(), offset)) ThrowFileError();
}
