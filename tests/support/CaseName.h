// Names table rows after their sentence, so a failing row reads as one.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace torquel::test {

struct CaseName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        std::string name;
        bool upper = true;
        for (const char* p = info.param.says; *p != '\0'; ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (std::isalnum(c)) {
                name += static_cast<char>(upper ? std::toupper(c) : c);
                upper = false;
            } else {
                upper = true;
            }
        }
        return name + "_" + std::to_string(info.index);
    }
};

} // namespace torquel::test
