#pragma once
// Parameterised cases named in words. Each case type has a PrintTo that says what the case is;
// FallName turns those words into the case's test name (runs of characters a test name may not
// hold become one underscore), so the failure output and the test list read alike.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace testsupport {

inline std::string AlsTestname(std::string_view worte) {
    std::string name;
    bool trenner = false;
    for (const char c : worte) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            if (trenner && !name.empty()) name += '_';
            name += c;
            trenner = false;
        } else {
            trenner = true;
        }
    }
    return name;
}

struct FallName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return AlsTestname(::testing::PrintToString(info.param));
    }
};

}  // namespace testsupport
