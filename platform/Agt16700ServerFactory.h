#pragma once

#include "platform/Agt16700Server.h"

#include <functional>
#include <memory>

// Creates the analyzer's instrument object. No automation server exists on
// this platform, so Create gives none unless a test has installed a factory.
class Agt16700ServerFactory {
public:
    using Factory = std::function<std::shared_ptr<AgtInstrument>()>;

    // The instrument, or none when the server cannot be created.
    static std::shared_ptr<AgtInstrument> Create();

    // Replaces the factory (tests); an empty one restores the default.
    static void Install(Factory factory);
};
