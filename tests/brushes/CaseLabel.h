#pragma once

#include <string>

#include <gtest/gtest.h>

namespace tv {

// Names each case of a parameterised test after its label field.
struct CaseLabel {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& test) const {
        return test.param.label;
    }
};

}  // namespace tv
