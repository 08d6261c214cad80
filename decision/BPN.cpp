/*
 * Runs and trains a fully connected feed-forward network and loads or saves it as text. A forward
 * pass copies a sample into the first layer's outputs, computes the layers upwards and reads the
 * last one. Training then turns the output differences into per-layer errors from the top down,
 * adds up weight changes, and applies them in a separate step. Outputs, errors and pending changes
 * live in the layers, so one object handles one sample at a time and each step relies on what the
 * previous one left there. Units count from 1; output slot 0 is the constant bias input.
 */
#include "decision/BPN.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

void skipBlanks(std::string_view& cursor)
{
    std::size_t i = 0;
    while (i < cursor.size() && isBlank(cursor[i]))
        ++i;
    cursor.remove_prefix(i);
}

// Length of the decimal number at the start of `text` (sign, digits, fraction, exponent);
// 0 when no number starts there.
std::size_t numberLength(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.')
    {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    // The exponent counts only when a digit follows it. For "1e+" the scan ahead in j finds none,
    // so i stays put and the length is 1.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+'))
            ++j;
        if (j < text.size() && isDigit(text[j]))
        {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

} // namespace

// ---------------------------------------------------------------------------- LAYER

LAYER::LAYER(int units, int inputs)
{
    Resize(units, inputs);
}

// Reshapes the layer. A refused size leaves it untouched, and newInputs 0 makes an input layer
// without weights. Any accepted call also puts the learning rate and momentum back to their
// defaults and clears pending and previous weight changes, so custom rates have to be set
// afterwards.
bool LAYER::Resize(int newUnits, int newInputs)
{
    if (newInputs < 0 || newUnits < 1)
        return false;
    const std::size_t outputs = static_cast<std::size_t>(newUnits) + 1;
    output.resize(outputs, 0.0);
    // Slot 0 feeds the next layer's biases: weight column 0 is multiplied by this 1. The forward
    // pass writes slots from 1 up, so it has to be set here.
    output[0] = 1.0;
    layerError.resize(outputs, 0.0);
    if (newInputs > 0)
    {
        // Keep the weights that exist in both shapes; new ones start at 0.
        const std::size_t rowSize = static_cast<std::size_t>(newInputs) + 1;
        // One row per unit, each holding the bias in column 0 followed by one weight per input.
        // With 2 units and 3 inputs that is 2 * 4 = 8 values.
        std::vector<double> newWeight(static_cast<std::size_t>(newUnits) * rowSize, 0.0);
        if (inputs > 0)
            for (int j = 1; j <= newUnits && j <= units; ++j)
                for (int k = 0; k <= newInputs && k <= inputs; ++k)
                    newWeight[static_cast<std::size_t>(j - 1) * rowSize +
                              static_cast<std::size_t>(k)] = weightAt(j, k);
        weight.swap(newWeight);
        dWeight.assign(weight.size(), 0.0);
        lastDWeight.assign(weight.size(), 0.0);
    }
    else
    {
        weight.clear();
        dWeight.clear();
        lastDWeight.clear();
    }
    // The old shape is needed as the bounds of the copy above, so the new one is stored only now.
    units = newUnits;
    inputs = newInputs;
    learningRate = 1.0;
    momentum = 0.5;
    return true;
}

// ---------------------------------------------------------------------------- BPN

BPN::BPN(int layerNum, const int* units, const FuncType* funcs, bool /*flag*/)
{
    if (layerNum < 2)
        return;
    std::vector<int> counts(static_cast<std::size_t>(layerNum), 1);
    // Without a units array every layer keeps the single unit it was filled with.
    if (units)
        for (int i = 0; i < layerNum; ++i)
            counts[static_cast<std::size_t>(i)] = units[i];
    Resize(layerNum, counts.data());
    if (layers.empty())
        return; // a unit count below 1
    layerCount = layerNum;
    inputCount = counts.front();
    outputCount = counts.back();
    // The input layer computes no activation in a forward pass, so funcs starts with the function
    // of layer 1.
    for (int i = 1; i < layerNum; ++i)
        layers[static_cast<std::size_t>(i)].SetFuncType(funcs ? funcs[i - 1] : FT_LOGSIG);
}

BPN::~BPN() = default;

void BPN::Resize(int layerNum, const int* units)
{
    if (layerNum < 2 || !units)
        return;
    // All counts are checked before any layer is touched, so a bad one leaves the network as it
    // was.
    for (int i = 0; i < layerNum; ++i)
        if (units[i] < 1)
            return;
    layers.resize(static_cast<std::size_t>(layerNum));
    layers[0].Resize(units[0], 0);
    for (int i = 1; i < layerNum; ++i)
        layers[static_cast<std::size_t>(i)].Resize(units[i], units[i - 1]);
}

int BPN::RestoreNet(const char* fileName, int /*unused*/)
{
    if (!fileName)
        return 0;
    // Non-blocking so that a FIFO in place of the file cannot hold the player up.
    const int fd = ::open(fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        return 0;
    }
    char buffer[FILE_BUFFER_SIZE];
    std::size_t length = 0;
    // A read may return fewer bytes than asked for, so reading goes on until the end of the file,
    // an error or a full buffer.
    while (length < sizeof buffer)
    {
        const ssize_t got = ::read(fd, buffer + length, sizeof buffer - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        length += static_cast<std::size_t>(got);
    }
    ::close(fd);
    // The text and its terminator must fit the buffer: a longer file is refused whole
    // rather than read cut off.
    if (length >= sizeof buffer)
        return 0;
    return RestoreNetFromString(std::string_view(buffer, length)) ? 1 : 0;
}

bool BPN::RestoreNetFromString(const char* text)
{
    return text && RestoreNetFromString(std::string_view(text));
}

// Expects the layer count, the unit counts, the weights and one activation word per layer after
// the first. "2 1 1 0.5 2 purelin" describes one input and one output with bias 0.5 and weight 2,
// so input 3 gives the weighted sum 0.5 * 1 + 2 * 3 = 6.5. Everything is parsed into locals first,
// and a failure at any point keeps the current network.
bool BPN::RestoreNetFromString(std::string_view text)
{
    std::string_view cursor = text;
    int layerNum = 0;
    // Every count and weight takes at least one character, which bounds every size below
    // by the text's length before anything is allocated.
    if (!get_int(cursor, layerNum) || layerNum < 2 ||
        static_cast<std::size_t>(layerNum) > text.size())
        return false;
    std::vector<int> units(static_cast<std::size_t>(layerNum));
    for (int& count : units)
        if (!get_int(cursor, count) || count < 1 || static_cast<std::size_t>(count) > text.size())
            return false;
    std::size_t total = 0;
    for (std::size_t i = 1; i < units.size(); ++i)
    {
        // The +1 is the bias row. Units 3, 4, 2 need (3 + 1) * 4 + (4 + 1) * 2 = 26 weights. The
        // total is compared after each layer so that it is caught before it can grow far past the
        // text's length.
        total += (static_cast<std::size_t>(units[i - 1]) + 1) * static_cast<std::size_t>(units[i]);
        if (total > text.size())
            return false;
    }
    // Weights in file order: per layer, per row k (k = 0 the biases), per unit j.
    std::vector<double> weights(total);
    for (double& w : weights)
    {
        float value = 0.0f;
        if (!get_float(cursor, value))
            return false;
        w = static_cast<double>(value);
    }
    std::vector<FuncType> funcs(units.size() - 1);
    for (FuncType& func : funcs)
    {
        const std::string_view word = get_word(cursor);
        if (word == "logsig")
            func = FT_LOGSIG;
        else if (word == "tansig")
            func = FT_TANSIG;
        else if (word == "purelin")
            func = FT_PURELIN;
        else
            return false; // missing or unknown activation
    }

    std::vector<LAYER> restored(units.size());
    restored[0].Resize(units[0], 0);
    std::size_t next = 0;
    for (std::size_t i = 1; i < units.size(); ++i)
    {
        LAYER& layer = restored[i];
        layer.Resize(units[i], units[i - 1]);
        layer.SetFuncType(funcs[i - 1]);
        // This nesting must match the file order, with the source k outside and the unit j inside,
        // and SaveNet writes in the same order. Swapping the loops would still consume the right
        // number of weights but put them in the wrong places.
        for (int k = 0; k <= units[i - 1]; ++k)
            for (int j = 1; j <= units[i]; ++j)
                layer.weightAt(j, k) = weights[next++];
    }
    // The only change to the network's layers happens here, after all checks have passed.
    layers.swap(restored);
    layerCount = layerNum;
    inputCount = units.front();
    outputCount = units.back();
    return true;
}

// Writes the layout RestoreNetFromString reads. Weights are printed with six decimals, so a
// reloaded network carries them rounded to that precision.
int BPN::SaveNet(const char* fileName) const
{
    std::FILE* file = fileName ? std::fopen(fileName, "w") : nullptr;
    if (!file)
        return 0;
    std::fprintf(file, "%d\n", layerCount);
    for (const LAYER& layer : layers)
        std::fprintf(file, "%d ", layer.units);
    std::fprintf(file, "\n");
    for (std::size_t i = 1; i < layers.size(); ++i)
    {
        const LAYER& layer = layers[i];
        for (int k = 0; k <= layer.inputs; ++k)
        {
            for (int j = 1; j <= layer.units; ++j)
                std::fprintf(file, "%f ", layer.weightAt(j, k));
            std::fprintf(file, "\n");
        }
    }
    for (std::size_t i = 1; i < layers.size(); ++i)
    {
        const FuncType type = layers[i].funcType;
        std::fprintf(file, "%s\n",
                     type == FT_PURELIN ? "purelin" : type == FT_TANSIG ? "tansig" : "logsig");
    }
    std::fclose(file);
    return 1;
}

// ---------------------------------------------------------------------------- forward

void BPN::SimulateNet(const double* in, double* out)
{
    // With no layers the caller's out array is left unwritten.
    if (layers.empty())
        return;
    SetInput(in);
    PropagateNet();
    GetOutput(out);
}

// Samples lie back to back: sample s starts at s * inputCount in the inputs and at s * outputCount
// in the outputs.
void BPN::SimulateNet(int n, const double* in, double* out)
{
    for (int s = 0; s < n && !layers.empty(); ++s)
        SimulateNet(in + static_cast<std::ptrdiff_t>(s) * inputCount,
                    out + static_cast<std::ptrdiff_t>(s) * outputCount);
}

double BPN::activation(FuncType type, double x) const
{
    switch (type)
    {
    case FT_LOGSIG:
        return sigmoid(x);
    case FT_TANSIG:
        return tanh(x);
    default:
        return purelinear(x);
    }
}

// Takes the unit's output o, not its weighted sum, because both curved functions have a derivative
// that can be written in terms of their result. Only stored outputs are therefore needed in the
// backward pass.
double BPN::derivative(FuncType type, double o) const
{
    switch (type)
    {
    case FT_LOGSIG:
        return dsigmoid(o);
    case FT_TANSIG:
        return dtanh(o);
    default:
        return dpurelinear(o);
    }
}

double BPN::sigmoid(double x) const { return 1.0 / (1.0 + std::exp(-gain * x)); }

// With gain 1 the slope is largest at o = 0.5, where it is 0.25, and falls to 0 as o nears 0 or 1,
// so saturated units hardly learn.
double BPN::dsigmoid(double o) const { return gain * o * (1.0 - o); }

double BPN::tanh(double x)
{
    const double e = std::exp(x);
    // Equals (e^2x - 1) / (e^2x + 1) but divides only once by the large term. When e * e overflows
    // to infinity the fraction becomes 0 and the result is 1, where the quotient form would give
    // NaN.
    return 1.0 - 2.0 / (e * e + 1.0);
}

double BPN::dtanh(double o) { return 1.0 - o * o; }

void BPN::PropagateLayer(int lower, int upper)
{
    if (lower < 0 || upper < 1 || upper >= static_cast<int>(layers.size()) || lower >= upper)
        return;
    const LAYER& low = layers[static_cast<std::size_t>(lower)];
    LAYER& up = layers[static_cast<std::size_t>(upper)];
    // The weight rows of the upper layer must fit the lower layer's units; otherwise the loops
    // below would index past them.
    if (up.inputs != low.units)
        return;
    for (int j = 1; j <= up.units; ++j)
    {
        double sum = 0.0;
        // Starts at 0 to include the bias, whose input is the constant 1 in output slot 0.
        for (int k = 0; k <= low.units; ++k)
            sum += low.output[static_cast<std::size_t>(k)] * up.weightAt(j, k);
        up.output[static_cast<std::size_t>(j)] = activation(up.funcType, sum);
    }
}

void BPN::PropagateNet()
{
    // Layers go in ascending order because each one reads the outputs just computed below it. The
    // size is cast to int and 1 is added to i, so an empty network gives no iterations instead of
    // an unsigned wrap.
    for (int i = 0; i + 1 < static_cast<int>(layers.size()); ++i)
        PropagateLayer(i, i + 1);
}

void BPN::SetInput(const double* in)
{
    if (layers.empty())
        return;
    LAYER& layer = inputLayer();
    for (int i = 1; i <= layer.units; ++i)
        layer.output[static_cast<std::size_t>(i)] = in[i - 1];
}

void BPN::GetOutput(double* out) const
{
    if (layers.empty())
        return;
    const LAYER& layer = outputLayer();
    for (int i = 1; i <= layer.units; ++i)
        out[i - 1] = layer.output[static_cast<std::size_t>(i)];
}

// Meaningful after BackpropagateNet, which carries the errors down into layer 0 as well. This lets
// a caller pass them on to whatever produced the inputs.
void BPN::GetInputError(double* errors) const
{
    if (layers.empty())
        return;
    const LAYER& layer = inputLayer();
    for (int i = 1; i <= layer.units; ++i)
        errors[i - 1] = layer.layerError[static_cast<std::size_t>(i)];
}

// ---------------------------------------------------------------------------- training

void BPN::ComputeOutputError(const double* targets) { setOutputErrors(targets, true); }

void BPN::SetOutputError(const double* differences) { setOutputErrors(differences, false); }

// Leaves each output unit's error for the backward pass and half the summed squared differences in
// netError. For a logsig unit with gain 1, target 1 and output 0.8, d is 0.2, the error is 0.2 *
// 0.8 * 0.2 = 0.032 and netError grows by 0.02.
void BPN::setOutputErrors(const double* values, bool valuesAreTargets)
{
    if (layers.empty())
        return;
    LAYER& layer = outputLayer();
    netError = 0.0;
    for (int j = 1; j <= layer.units; ++j)
    {
        const double o = layer.output[static_cast<std::size_t>(j)];
        // Target minus output, in this order: the weight changes are added later, so a positive
        // difference has to raise the output.
        const double d = valuesAreTargets ? values[j - 1] - o : values[j - 1];
        layer.layerError[static_cast<std::size_t>(j)] = d * derivative(layer.funcType, o);
        netError += 0.5 * d * d;
    }
}

void BPN::BackpropagateLayer(int lower, int upper)
{
    if (lower < 0 || upper < 1 || upper >= static_cast<int>(layers.size()) || lower >= upper)
        return;
    LAYER& low = layers[static_cast<std::size_t>(lower)];
    const LAYER& up = layers[static_cast<std::size_t>(upper)];
    if (up.inputs != low.units)
        return;
    for (int i = 1; i <= low.units; ++i)
    {
        double err = 0.0;
        // Gathers the errors of the units that unit i feeds, weighted by the connections. Both
        // loops start at 1 since the bias slot has no error of its own.
        for (int k = 1; k <= up.units; ++k)
            err += up.layerError[static_cast<std::size_t>(k)] * up.weightAt(k, i);
        low.layerError[static_cast<std::size_t>(i)] =
            derivative(low.funcType, low.output[static_cast<std::size_t>(i)]) * err;
    }
}

void BPN::BackpropagateNet()
{
    // Top down, as each layer's errors are computed from those of the layer above. The output
    // errors must already be set, by ComputeOutputError or SetOutputError.
    for (int i = static_cast<int>(layers.size()) - 1; i > 0; --i)
        BackpropagateLayer(i - 1, i);
    accumulateDWeights();
}

// Adds the change for the errors and outputs now held in the layers. BackpropagateNet already does
// this, so a call right after it counts the same sample twice.
void BPN::GeneratedWeights() { accumulateDWeights(); }

void BPN::accumulateDWeights()
{
    for (std::size_t i = 1; i < layers.size(); ++i)
    {
        LAYER& up = layers[i];
        const LAYER& low = layers[i - 1];
        // Adds to what is pending instead of replacing it, which is how several samples build up
        // one batch step.
        for (int j = 1; j <= up.units; ++j)
            for (int k = 0; k <= up.inputs; ++k)
                up.dWeightAt(j, k) += up.learningRate * up.layerError[static_cast<std::size_t>(j)] *
                                      low.output[static_cast<std::size_t>(k)];
    }
}

void BPN::AdjustWeights()
{
    for (std::size_t i = 1; i < layers.size(); ++i)
    {
        LAYER& layer = layers[i];
        for (std::size_t w = 0; w < layer.weight.size(); ++w)
        {
            // Momentum uses the previous raw change, not the previous full step. With momentum
            // 0.5, a last change of 0.2 and a new one of 0.1, the weight moves by 0.5 * 0.2 + 0.1
            // = 0.2 and 0.1 is remembered.
            layer.weight[w] += layer.momentum * layer.lastDWeight[w] + layer.dWeight[w];
            layer.lastDWeight[w] = layer.dWeight[w];
            // Clearing starts the next accumulation; without it old samples would be applied
            // again.
            layer.dWeight[w] = 0.0;
        }
    }
}

// Drops the pending changes only; the previous ones that feed the momentum term stay.
void BPN::ResetdWeights()
{
    for (LAYER& layer : layers)
        layer.dWeight.assign(layer.dWeight.size(), 0.0);
}

void BPN::ForwardBack(const double* in, const double* target)
{
    if (layers.empty())
        return;
    // Runs the forward pass and sets the output errors, both needed by the backward pass. The
    // weights stay as they are until AdjustWeights is called.
    TestNet(in, target);
    BackpropagateNet();
}

int BPN::Adapt(int n, const double* in, const double* targets)
{
    if (n <= 0 || layers.empty())
        return 0;
    const int steps = n * epoch;
    for (int step = 0; step < steps; ++step)
    {
        // Samples are drawn with replacement, so within n * epoch steps some may come up
        // repeatedly and others not at all.
        const int s = std::rand() % n;
        ForwardBack(in + static_cast<std::ptrdiff_t>(s) * inputCount,
                    targets + static_cast<std::ptrdiff_t>(s) * outputCount);
        AdjustWeights();
    }
    return steps;
}

void BPN::BatchTrain(int n, const double* in, const double* targets)
{
    if (n <= 0 || batchPeriod <= 0 || layers.empty())
        return;
    // Integer division drops an incomplete batch: n = 10, epoch = 3 and batchPeriod = 8 give 3
    // batches, or 24 samples. Fewer than batchPeriod samples in total means no training.
    const int batches = n * epoch / batchPeriod;
    for (int b = 0; b < batches; ++b)
    {
        for (int p = 0; p < batchPeriod; ++p)
        {
            const int s = std::rand() % n;
            ForwardBack(in + static_cast<std::ptrdiff_t>(s) * inputCount,
                        targets + static_cast<std::ptrdiff_t>(s) * outputCount);
        }
        // The changes of the batch are summed, not averaged, so a larger batchPeriod also makes
        // larger steps at the same learning rate.
        AdjustWeights();
    }
}

void BPN::TrainNet(int n, const double* in, const double* targets)
{
    if (trainType == TT_BATCH)
        BatchTrain(n, in, targets);
    else
        Adapt(n, in, targets);
}

// Returns the mean netError over the n samples without changing weights. The layers are left
// holding the outputs and errors of the last sample.
double BPN::TestNet(int n, const double* in, const double* targets)
{
    if (n <= 0 || layers.empty())
        return 0.0;
    double sum = 0.0;
    for (int s = 0; s < n; ++s)
    {
        TestNet(in + static_cast<std::ptrdiff_t>(s) * inputCount,
                targets + static_cast<std::ptrdiff_t>(s) * outputCount);
        sum += netError;
    }
    return sum / n;
}

void BPN::TestNet(const double* in, const double* target)
{
    if (layers.empty())
        return;
    SetInput(in);
    PropagateNet();
    ComputeOutputError(target);
}

void BPN::RandomWeights(double low, double high)
{
    for (LAYER& layer : layers)
        for (double& w : layer.weight)
            w = low + std::rand() / 2147483647.0 * (high - low);
}

// ---------------------------------------------------------------------------- ranges

bool BPN::SetInputRange(double min, double max)
{
    if (min > max)
        return false;
    inputRange.min = min;
    inputRange.max = max;
    return true;
}

bool BPN::SetTargetRange(double min, double max)
{
    if (min > max)
        return false;
    targetRange.min = min;
    targetRange.max = max;
    return true;
}

bool BPN::SetInsideRange(double inMin, double inMax, double targetMin, double targetMax)
{
    if (inMin > inMax || targetMin > targetMax)
        return false;
    insideInputRange.min = inMin;
    insideInputRange.max = inMax;
    insideTargetRange.min = targetMin;
    insideTargetRange.max = targetMax;
    return true;
}

namespace
{
// Linear map without clamping: 7.5 from 0..10 to -1..1 gives -1 + 0.75 * 2 = 0.5, and values
// outside the source range land outside the target one. The source bounds must differ, as their
// distance is the divisor.
double mapRange(double v, double fromMin, double fromMax, double toMin, double toMax)
{
    return toMin + (v - fromMin) / (fromMax - fromMin) * (toMax - toMin);
}
} // namespace

double BPN::Normalize_Input(double value) const
{
    return mapRange(value, inputRange.min, inputRange.max, insideInputRange.min,
                    insideInputRange.max);
}

double BPN::DeNormalize_Input(double value) const
{
    return mapRange(value, insideInputRange.min, insideInputRange.max, inputRange.min,
                    inputRange.max);
}

double BPN::Normalize_Target(double value) const
{
    return mapRange(value, targetRange.min, targetRange.max, insideTargetRange.min,
                    insideTargetRange.max);
}

double BPN::DeNormalize_Target(double value) const
{
    return mapRange(value, insideTargetRange.min, insideTargetRange.max, targetRange.min,
                    targetRange.max);
}

// Converts n samples in place. Training and simulation do not call it, so the caller normalizes
// the data first and passes results through DeNormalize afterwards.
void BPN::Normalize(int n, double* inputs, double* targets) const
{
    for (int i = 0; i < n * inputCount; ++i)
        inputs[i] = Normalize_Input(inputs[i]);
    for (int i = 0; i < n * outputCount; ++i)
        targets[i] = Normalize_Target(targets[i]);
}

void BPN::DeNormalize(int n, double* outputs) const
{
    for (int i = 0; i < n * outputCount; ++i)
        outputs[i] = DeNormalize_Target(outputs[i]);
}

bool BPN::SetFunctype(FuncType type, int layer)
{
    // Here index 0 is the input layer, unlike the constructor's funcs array, whose first entry
    // belongs to layer 1.
    if (layer < 0 || layer >= layerCount)
        return false;
    layers[static_cast<std::size_t>(layer)].SetFuncType(type);
    return true;
}

// ---------------------------------------------------------------------------- helpers

int BPN::RandomInt(int a, int b)
{
    // Both ends are included, so 3 and 5 give a span of 3. Computing in long keeps b - a + 1 from
    // overflowing int where long is wider.
    const long span = static_cast<long>(b) - a + 1;
    if (span <= 0)
        return a;
    return a + static_cast<int>(std::rand() % span);
}

int BPN::RandomInt(int a)
{
    if (a < 0)
        return 0;
    return static_cast<int>(std::rand() % (static_cast<long>(a) + 1));
}

bool BPN::get_int(std::string_view& cursor, int& value)
{
    // Works on a copy, so the caller's cursor moves only on success.
    std::string_view rest = cursor;
    skipBlanks(rest);
    std::size_t i = 0;
    const bool negative = i < rest.size() && rest[i] == '-';
    if (negative)
        ++i;
    if (i >= rest.size() || !isDigit(rest[i]))
        return false;
    long long number = 0;
    for (; i < rest.size() && isDigit(rest[i]); ++i)
    {
        number = number * 10 + (rest[i] - '0');
        // One above INT_MAX is let through because INT_MIN has that magnitude; the sign decides
        // below. Stopping here also keeps long digit strings from overflowing number.
        if (number > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    if (negative)
        number = -number;
    if (number > INT_MAX || number < INT_MIN)
        return false;
    value = static_cast<int>(number);
    rest.remove_prefix(i);
    cursor = rest;
    return true;
}

bool BPN::get_float(std::string_view& cursor, float& value)
{
    std::string_view rest = cursor;
    skipBlanks(rest);
    const std::size_t length = numberLength(rest);
    if (length == 0)
        return false;
    // The span holds only sign, digits, '.' and an exponent, so strtod reads all of it.
    const std::string number(rest.substr(0, length));
    const float parsed = static_cast<float>(std::strtod(number.c_str(), nullptr));
    // A value beyond float's range, such as 1e50, turns infinite in the conversion and is refused.
    if (!std::isfinite(parsed))
        return false;
    value = parsed;
    // Pass over whatever sticks to the number, up to the next separator.
    std::size_t i = length;
    // For "1.5f 2" the value is 1.5 and the cursor stops at the blank before 2.
    while (i < rest.size() && !isBlank(rest[i]) && rest[i] != ',' && rest[i] != ')')
        ++i;
    rest.remove_prefix(i);
    cursor = rest;
    return true;
}

std::string_view BPN::get_word(std::string_view& cursor)
{
    std::size_t i = 0;
    // Skips digits and punctuation as well as blanks, so leftover numbers before an activation
    // name are passed over. At the end of the text the returned word is empty, which the caller
    // rejects as an unknown activation.
    while (i < cursor.size() && !isLetter(cursor[i]))
        ++i;
    std::size_t end = i;
    while (end < cursor.size() && isLetter(cursor[end]))
        ++end;
    // The word is a view into the caller's text and is valid only as long as that text.
    const std::string_view word = cursor.substr(i, end - i);
    cursor.remove_prefix(end);
    return word;
}
