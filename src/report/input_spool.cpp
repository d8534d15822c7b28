/*
 * Copies a stream into a named temporary file in 64 KiB blocks and removes that file in the
 * destructor. The path is set as soon as the file is made, so a copy that fails halfway is removed
 * as well.
 */
#include "report/input_spool.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "report/temporary_file.h"
#include "shared/native_path.h"

InputSpool::~InputSpool() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove(NativePath(path_), ignored);
}

bool InputSpool::Fill(std::istream& in, std::string& problem) {
    std::FILE* file = OpenNamedTemporaryFile(path_);
    if (file == nullptr) {
        problem = std::string("cannot make a temporary file: ") + std::strerror(errno);
        return false;
    }
    std::vector<char> block(64 * 1024);
    bool written = true;
    while (written && in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        // The last read usually comes up short and ends the loop, but its bytes are counted here
        // and still written.
        const auto got = static_cast<std::size_t>(in.gcount());
        written = std::fwrite(block.data(), 1, got, file) == got;
    }
    const int writeError = errno;
    // fclose comes first in the condition so that the file is closed even after a failed write; it
    // may also report a failure of bytes still buffered.
    written = std::fclose(file) == 0 && written;
    if (!written) {
        problem = std::string("cannot write the temporary file: ") + std::strerror(writeError);
        return false;
    }
    if (in.bad()) {
        problem = "cannot read standard input";
        return false;
    }
    return true;
}
