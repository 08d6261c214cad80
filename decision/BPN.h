#ifndef DECISION_BPN_H
#define DECISION_BPN_H

#include <cstddef>
#include <string_view>
#include <vector>

// Activation of a layer; a value outside the three behaves as FT_PURELIN.
enum FuncType : int
{
    FT_PURELIN = 0, // x
    FT_LOGSIG = 1,  // 1 / (1 + exp(-gain x))
    FT_TANSIG = 2   // 1 - 2 / (exp(x)^2 + 1)
};

// How TrainNet trains: one sample at a time, or batches of samples.
enum TrainType : int
{
    TT_ADAPT = 0,
    TT_BATCH = 1
};

// One layer of a feed-forward net: its units' outputs and error terms, and the weights
// from the layer below (row j holds the bias and the weights into unit j).
class LAYER
{
public:
    LAYER() = default;
    LAYER(int units, int inputs);

    // Sizes the layer: `units` (at least 1) units fed by `inputs` (0 for the input layer)
    // units below. False, with the layer unchanged, for units < 1 or inputs < 0.
    bool Resize(int units, int inputs);
    void SetFuncType(FuncType type) { funcType = type; }

    // Weight from unit k of the layer below (k = 0 the bias) to unit j (1..units).
    double& weightAt(int j, int k) { return weight[index(j, k)]; }
    double weightAt(int j, int k) const { return weight[index(j, k)]; }
    double& dWeightAt(int j, int k) { return dWeight[index(j, k)]; }
    double& lastDWeightAt(int j, int k) { return lastDWeight[index(j, k)]; }

    int units = 0;
    int inputs = 0;
    std::vector<double> output;     // units + 1 entries; output[0] = 1 feeds the next bias
    std::vector<double> layerError; // units + 1 entries, 1..units used
    std::vector<double> weight;     // units rows of inputs + 1 entries (empty for inputs 0)
    FuncType funcType = FT_PURELIN; // the input layer keeps purelin
    std::vector<double> dWeight;     // accumulated weight changes, shaped like weight
    std::vector<double> lastDWeight; // the previous changes, shaped like weight
    double learningRate = 1.0;
    double momentum = 0.5;

private:
    std::size_t index(int j, int k) const
    {
        return static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(inputs + 1) +
               static_cast<std::size_t>(k);
    }
};

// A small multi-layer feed-forward net with back-propagation training, restored from
// its text file; the team roles rate field points and blockers with two of them.
class BPN
{
public:
    // The whole net file must fit into this many characters (the last is the terminator).
    static constexpr std::size_t FILE_BUFFER_SIZE = 2000;

    // `layers` layers of `units` units (all 1 when null) with `funcs` as the activations
    // of layers 1.. (logsig when null). Fewer than two layers: an empty net. The flag has
    // no effect.
    BPN(int layers, const int* units, const FuncType* funcs, bool flag);
    ~BPN();

    BPN(const BPN&) = default;
    BPN& operator=(const BPN&) = default;

    // Replaces the net by the one in the file (the second argument has no effect). 0 when
    // the file cannot be opened, is not a regular file or holds more than
    // FILE_BUFFER_SIZE - 1 characters; else the result of RestoreNetFromString. The net is
    // unchanged unless the result is 1.
    int RestoreNet(const char* fileName, int unused);
    // Replaces the net by the one the text describes; false (net unchanged) when it is not
    // a valid net: too few layers, a unit count below 1, a weight missing or not a finite
    // number, a separator other than white space between weights, or an activation name
    // missing or unknown.
    bool RestoreNetFromString(const char* text);
    bool RestoreNetFromString(std::string_view text);
    // Writes the net file; 0 when the file cannot be opened, else 1.
    int SaveNet(const char* fileName) const;

    // One forward pass: inputCount values in, outputCount values out. An empty net
    // computes nothing and writes nothing.
    void SimulateNet(const double* in, double* out);
    // n forward passes over samples laid end to end.
    void SimulateNet(int n, const double* in, double* out);

    void PropagateLayer(int lower, int upper);
    void PropagateNet();
    void SetInput(const double* in);
    void GetOutput(double* out) const;
    void GetInputError(double* errors) const;
    void ComputeOutputError(const double* targets);
    void SetOutputError(const double* differences);
    void BackpropagateLayer(int lower, int upper);
    void BackpropagateNet();
    void GeneratedWeights();
    void AdjustWeights();
    void ResetdWeights();
    void ForwardBack(const double* in, const double* target);
    int Adapt(int n, const double* in, const double* targets);
    void BatchTrain(int n, const double* in, const double* targets);
    void TrainNet(int n, const double* in, const double* targets);
    double TestNet(int n, const double* in, const double* targets);
    void TestNet(const double* in, const double* target);
    void RandomWeights(double low, double high);

    bool SetInputRange(double min, double max);
    bool SetTargetRange(double min, double max);
    bool SetInsideRange(double inMin, double inMax, double targetMin, double targetMax);
    double Normalize_Input(double value) const;
    double DeNormalize_Input(double value) const;
    double Normalize_Target(double value) const;
    double DeNormalize_Target(double value) const;
    void Normalize(int n, double* inputs, double* targets) const;
    void DeNormalize(int n, double* outputs) const;

    bool SetFunctype(FuncType type, int layer);
    void SetEpoch(int value) { epoch = value; }
    void SetBatchPeriod(int value) { batchPeriod = value; }
    void SetTraintype(TrainType type) { trainType = type; }
    double GetError() const { return netError; }

    // Activations and their derivatives written with the output o.
    double sigmoid(double x) const;
    double dsigmoid(double o) const;
    static double tanh(double x);
    static double dtanh(double o);
    static double purelinear(double x) { return x; }
    static double dpurelinear(double) { return 1.0; }

    static int RandomInt(int a, int b);
    static int RandomInt(int a);

    // Text routines of the net reader, over a cursor that they move past what they read.
    // Skip white space and read an integer ('-' allowed); false, cursor unchanged, when
    // none is there or it does not fit an int.
    static bool get_int(std::string_view& cursor, int& value);
    // Skip white space and read a decimal number (sign, digits, fraction, exponent) as a
    // float; false, cursor unchanged, when none is there or it is not finite. On success
    // the cursor moves on to the first white space, ',' or ')' after the number.
    static bool get_float(std::string_view& cursor, float& value);
    // Moves the cursor to the next letter and returns the word of letters there (empty
    // when no letter follows), leaving the cursor after it.
    static std::string_view get_word(std::string_view& cursor);

    // Sizes the layer vector: nothing when layers < 2 or a layer cannot be sized.
    void Resize(int layers, const int* units);

    bool isEmpty() const { return layers.empty(); }
    int getLayerCount() const { return layerCount; }
    int getInputCount() const { return inputCount; }
    int getOutputCount() const { return outputCount; }
    const LAYER& getLayer(int i) const { return layers.at(static_cast<std::size_t>(i)); }
    LAYER& setLayer(int i) { return layers.at(static_cast<std::size_t>(i)); }
    double getGain() const { return gain; }

private:
    struct Range
    {
        double max = 1.0;
        double min = -1.0;
    };

    LAYER& inputLayer() { return layers.front(); }
    LAYER& outputLayer() { return layers.back(); }
    const LAYER& inputLayer() const { return layers.front(); }
    const LAYER& outputLayer() const { return layers.back(); }
    double activation(FuncType type, double x) const;
    double derivative(FuncType type, double o) const;
    // Output error terms and netError from the targets (d = target - output) or from the
    // differences d themselves.
    void setOutputErrors(const double* values, bool valuesAreTargets);
    void accumulateDWeights();

    int layerCount = 0;
    int inputCount = 0;
    int outputCount = 0;
    double gain = 1.0;
    double netError = 0.0;
    Range insideInputRange;
    Range inputRange;
    Range insideTargetRange;
    Range targetRange;
    int epoch = 10;
    int batchPeriod = 1;
    TrainType trainType = TT_ADAPT;
    std::vector<LAYER> layers; // input layer first
};

#endif
