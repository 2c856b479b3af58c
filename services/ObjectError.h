#pragma once

#include "model/Errors.h"

#include <cstdint>
#include <string>

// An error a class raises itself: its number and its source, the program's
// executable name, a point and `SourceName` ("ZVR.cCustomClipboard").
class ObjectError : public ZvrError {
public:
    ObjectError(std::int32_t Number, const std::string& Description, const std::string& SourceName);
    std::int32_t Number() const { return m_Number; }
    const std::string& Source() const { return m_Source; }

    // The number in the object-error range: with the bits 0x80040000 set.
    static constexpr std::int32_t ToObjectError(std::int32_t Number) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(Number) | 0x80040000u);
    }

private:
    std::int32_t m_Number;
    std::string m_Source;
};
