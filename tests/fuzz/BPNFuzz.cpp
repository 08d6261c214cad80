// Feeds arbitrary bytes as a net file to the net reader: no input may crash it or make it
// read or write out of bounds, a rejected text leaves the net as it was, and an accepted
// net computes one output per output unit from its inputs.
#include "decision/BPN.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace
{

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int units[] = {2, 1};
    BPN net(2, units, nullptr, true);
    const bool accepted = net.RestoreNetFromString(text);
    if (!accepted)
    {
        check(net.getInputCount() == 2 && net.getOutputCount() == 1 && net.getLayerCount() == 2);
        return 0;
    }
    check(net.getLayerCount() >= 2);
    check(net.getInputCount() >= 1 && net.getOutputCount() >= 1);
    check(static_cast<std::size_t>(net.getInputCount()) <= size);
    std::vector<double> in(static_cast<std::size_t>(net.getInputCount()), 0.5);
    std::vector<double> out(static_cast<std::size_t>(net.getOutputCount()), 0.0);
    net.SimulateNet(in.data(), out.data());
    return 0;
}
