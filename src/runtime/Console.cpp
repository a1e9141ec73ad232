#include "runtime/Console.h"

#include <array>
#include <cerrno>
#include <streambuf>
#include <system_error>

namespace torquel {

namespace {

constexpr std::size_t kInputBlock = std::size_t{1} << 16;

class StandardInputBuffer : public std::streambuf {
protected:
    int_type underflow() override {
        const long got = ReadStandardInput(block_.data(), block_.size());
        if (got < 0) {
            throw std::ios_base::failure("cannot read standard input",
                                         std::error_code(errno, std::generic_category()));
        }
        if (got == 0) {
            return traits_type::eof();
        }
        setg(block_.data(), block_.data(), block_.data() + got);
        return traits_type::to_int_type(block_[0]);
    }

private:
    std::array<char, kInputBlock> block_{};
};

} // namespace

std::istream& StandardInput() {
    static StandardInputBuffer buffer;
    static std::istream stream(&buffer);
    return stream;
}

} // namespace torquel
