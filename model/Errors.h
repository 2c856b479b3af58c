#pragma once

#include <stdexcept>
#include <string>

// Errors the core raises where a conversion, an overflow or an index fails.
// Every window command catches ZvrError, so none crosses the event loop.
class ZvrError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that is not a number of the expected kind.
class ConversionError : public ZvrError {
public:
    using ZvrError::ZvrError;
};

// A number that does not fit its type.
class OverflowError : public ZvrError {
public:
    using ZvrError::ZvrError;
};

// An index outside its list.
class SubscriptError : public ZvrError {
public:
    using ZvrError::ZvrError;
};
