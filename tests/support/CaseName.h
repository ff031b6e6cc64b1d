#pragma once

#include <gtest/gtest.h>

#include <string>

namespace tv {

// Names a parameterised test after its case's `name` field, so failures read as the case.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& testCase) const {
        return testCase.param.name;
    }
};

}  // namespace tv
