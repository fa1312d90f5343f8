#pragma once

#include <tuple>

/// Lists the fields of the record \a Type once, below their declarations. fields() ties them in
/// this order, which is their order on a stream, and two records are equal when all of them are.
#define KIV_RECORD(Type, ...) \
    auto fields() \
    { \
        return std::tie(__VA_ARGS__); \
    } \
    auto fields() const \
    { \
        return std::tie(__VA_ARGS__); \
    } \
    bool operator==(const Type &other) const \
    { \
        return fields() == other.fields(); \
    } \
    bool operator!=(const Type &other) const \
    { \
        return !(*this == other); \
    }
