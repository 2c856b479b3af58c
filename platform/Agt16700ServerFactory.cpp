#include "platform/Agt16700ServerFactory.h"

#include <utility>

namespace {

Agt16700ServerFactory::Factory& Installed() {
    static Agt16700ServerFactory::Factory factory;
    return factory;
}

}  // namespace

std::shared_ptr<AgtInstrument> Agt16700ServerFactory::Create() {
    if (!Installed()) return nullptr;
    try {
        return Installed()();
    } catch (...) {
        return nullptr;  // a server that cannot be created is no server
    }
}

void Agt16700ServerFactory::Install(Factory factory) { Installed() = std::move(factory); }
