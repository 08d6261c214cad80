/*
 * Exercises a small feed-forward network: building it from text, a file or unit counts, running it
 * forward, saving, training, mapping value ranges and drawing random integers. Most tests start
 * from an empty net made with layer count 0, fill it through RestoreNetFromString or RestoreNet,
 * and compare its outputs with a formula worked out in the test. The text form holds the layer
 * count, the units of each layer, the weights of each layer after the first, and one activation
 * name for each of those layers. Failing input must leave the net as it was, so several tests look
 * at the net again after a refusal.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "decision/BPN.h"

namespace
{

// A 2-1 logsig net: bias 0.5, weights 1.5 and -2.
const char* const SMALL_NET = "2\n2 1 \n0.500000 \n1.500000 \n-2.000000 \nlogsig\n";

double logsig(double x) { return 1.0 / (1.0 + std::exp(-x)); }

// For nets with a single output only, since SimulateNet gets the address of one double; `in` needs
// one value per input of the net. The start value -99 lies outside the sigmoid's 0 to 1, so an
// output that was never written shows up in the comparison.
double runOne(BPN& net, std::vector<double> in)
{
    double out = -99.0;
    net.SimulateNet(in.data(), &out);
    return out;
}

// A file of its own under the temporary folder, removed at the end of the test.
class TempFile
{
public:
    // The checks here are EXPECT and not ASSERT because ASSERT returns from the function, which a
    // constructor does not allow. With empty content the object just reserves a unique path for
    // SaveNet to write to.
    explicit TempFile(const std::string& content)
    {
        // Must be a writable array: mkstemp replaces the X's in place with the name it picked.
        char name[] = "/tmp/bpn-test-XXXXXX";
        const int fd = mkstemp(name);
        EXPECT_GE(fd, 0);
        path = name;
        if (fd >= 0)
        {
            EXPECT_EQ(write(fd, content.data(), content.size()),
                      static_cast<ssize_t>(content.size()));
            close(fd);
        }
    }
    // Runs also when a failed ASSERT leaves the test early, so no file stays behind.
    ~TempFile() { std::remove(path.c_str()); }
    const char* name() const { return path.c_str(); }

private:
    std::string path;
};

} // namespace

TEST(BPNTest, LogsigNetComputesWeightedSumThroughSigmoid)
{
    BPN net(0, nullptr, nullptr, true);
    ASSERT_TRUE(net.RestoreNetFromString(SMALL_NET));
    EXPECT_EQ(net.getLayerCount(), 2);
    EXPECT_EQ(net.getInputCount(), 2);
    EXPECT_EQ(net.getOutputCount(), 1);
    struct Case
    {
        double x1, x2;
    };
    // The weighted sums are 0.5, 2, -1.5, -1.5 and 9: the bias alone, each input alone, both
    // mixed, and a value where the sigmoid is nearly flat at 1.
    const Case cases[] = {{0, 0}, {1, 0}, {0, 1}, {-0.4, 0.7}, {3, -2}};
    for (const Case& c : cases)
        EXPECT_NEAR(runOne(net, {c.x1, c.x2}), logsig(0.5 + 1.5 * c.x1 - 2.0 * c.x2), 1e-9)
            << "inputs " << c.x1 << ", " << c.x2;
}

TEST(BPNTest, ActivationsFollowTheirFormulas)
{
    // One unit fed by one input with weight 1 and no bias: the output is f(x).
    struct Case
    {
        const char* name;
        double (*expected)(double);
    };
    // The tansig formula is tanh(x) written with exponentials: at x = 0 it gives 1 - 2 / 2 = 0.
    const Case cases[] = {
        {"purelin", [](double x) { return x; }},
        {"logsig", [](double x) { return 1.0 / (1.0 + std::exp(-x)); }},
        {"tansig", [](double x) { return 1.0 - 2.0 / (std::exp(x) * std::exp(x) + 1.0); }},
    };
    for (const Case& c : cases)
    {
        BPN net(0, nullptr, nullptr, true);
        // The text reads: two layers, one input, one output, bias 0, weight 1, then the
        // activation.
        ASSERT_TRUE(net.RestoreNetFromString(std::string("2 1 1 0 1 ") + c.name)) << c.name;
        for (double x : {-2.0, -0.3, 0.0, 0.8, 5.0})
            EXPECT_NEAR(runOne(net, {x}), c.expected(x), 1e-12) << c.name << " at " << x;
    }
}

TEST(BPNTest, SavedNetReadsBackWithTheSameOutputs)
{
    const int units[] = {3, 4, 2};
    // One entry per layer after the input layer, so entry 0 belongs to layer 1; the checks below
    // use the same shift.
    const FuncType funcs[] = {FT_TANSIG, FT_PURELIN};
    BPN original(3, units, funcs, true);
    std::srand(7);
    original.RandomWeights(-2.0, 2.0);

    TempFile file("");
    ASSERT_EQ(original.SaveNet(file.name()), 1);
    // Starts empty, so layer counts, activations and weights can come from the file alone.
    BPN restored(0, nullptr, nullptr, true);
    ASSERT_EQ(restored.RestoreNet(file.name(), 0), 1);
    ASSERT_EQ(restored.getLayerCount(), 3);
    EXPECT_EQ(restored.getLayer(1).funcType, FT_TANSIG);
    EXPECT_EQ(restored.getLayer(2).funcType, FT_PURELIN);

    const double in[3] = {0.3, -0.7, 0.1};
    double a[2];
    double b[2];
    original.SimulateNet(in, a);
    restored.SimulateNet(in, b);
    // Six decimals in the file: each weight differs by at most 5e-7.
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-5) << "output " << i;
}

TEST(BPNTest, SaveNetWritesTheFileLayout)
{
    BPN net(0, nullptr, nullptr, true);
    // Layers of 3, 2 and 1 units need (3 + 1) * 2 = 8 numbers and then (2 + 1) * 1 = 3, the extra
    // one standing for the bias.
    ASSERT_TRUE(net.RestoreNetFromString("3 3 2 1  1 2 3 4 5 6 7 8  9 10 11  tansig purelin"));
    TempFile file("");
    ASSERT_EQ(net.SaveNet(file.name()), 1);
    std::ifstream in(file.name());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each weight block is written with one column per unit and one row per input plus the bias:
    // four rows of two, then three rows of one.
    EXPECT_EQ(text, "3\n3 2 1 \n"
                    "1.000000 2.000000 \n3.000000 4.000000 \n5.000000 6.000000 \n"
                    "7.000000 8.000000 \n"
                    "9.000000 \n10.000000 \n11.000000 \n"
                    "tansig\npurelin\n");
    EXPECT_EQ(net.SaveNet("/nonexistent-folder/net"), 0);
}

TEST(BPNTest, RowLayoutDoesNotMatterOnlyTheCountOfNumbers)
{
    const std::string layouts[] = {
        SMALL_NET,
        "2 2 1 0.5 1.5 -2 logsig",
        "  2\n\n2\n1\n0.5\n\n1.5    -2.0\nlogsig",
        "2\t2\t1\t0.5\t1.5\t-2\tlogsig", // tabs separate like blanks
        "2 2 1 5e-1 1.5E0 -20e-1 logsig", // exponents are read, not taken as 0
    };
    for (const std::string& text : layouts)
    {
        BPN net(0, nullptr, nullptr, true);
        ASSERT_TRUE(net.RestoreNetFromString(text)) << text;
        // The sum is 0.5 + 0.3 - 1.8 = -1, so the output is about 0.269 for each layout.
        EXPECT_NEAR(runOne(net, {0.2, 0.9}), logsig(0.5 + 1.5 * 0.2 - 2.0 * 0.9), 1e-7) << text;
    }
}

TEST(BPNTest, InvalidTextIsRejectedAndTheNetKept)
{
    const std::string cases[] = {
        "",
        "logsig",
        "1 2 0.5 logsig",                          // one layer
        "-3 2 1 0.5 1.5 -2 logsig",                // negative layer count
        "2 0 1 0.5 logsig",                        // a layer without units
        "2 2 -1 0.5 1.5 -2 logsig",                // negative unit count
        "2 2 x 0.5 1.5 -2 logsig",                 // unreadable count
        "2 2 1 0.5,1.5,-2 logsig",                 // commas between weights
        "2 2 1 0.5 1.5) -2 logsig",                // ')' after a weight
        "2 2 1 0.5 1.5 logsig",                    // a weight missing
        "2 2 1 0.5 1.5 -2",                        // the activation missing
        "2 2 1 0.5 1.5 -2 ",                       // text ends after the weights
        "2 2 1 0.5 1.5 -2 softmax",                // unknown activation
        "3 2 2 1 1 1 1 1 1 1 1 1 1 logsig",        // second activation missing
        "2 2 1 0.5 1e999 -2 logsig",               // weight not finite in single precision
        "2 2 1 0.5 nan -2 logsig",
        "2147483647 2 1",                          // huge layer count
        "99999999999999999999 2 1",                // count beyond int
        "2 2147483647 2147483647 1 logsig",        // huge unit counts
        "2 1000 1000 1 2 3 logsig",                // more weights than the text can hold
    };
    // One net serves the whole table: a rejected text that changed anything would also show in the
    // rows after it.
    BPN net(0, nullptr, nullptr, true);
    ASSERT_TRUE(net.RestoreNetFromString(SMALL_NET));
    // The sum here is 0.5 + 0.6 - 0.2 = 0.9. Later outputs are compared exactly, without
    // tolerance, because no weight may change at all.
    const double before = runOne(net, {0.4, 0.1});
    for (const std::string& text : cases)
    {
        EXPECT_FALSE(net.RestoreNetFromString(text)) << "text: \"" << text << "\"";
        EXPECT_EQ(net.getInputCount(), 2) << text;
        EXPECT_EQ(runOne(net, {0.4, 0.1}), before) << text;
    }
    // The cast hands over a null C string, which is refused like unreadable text.
    EXPECT_FALSE(net.RestoreNetFromString(static_cast<const char*>(nullptr)));
}

TEST(BPNTest, FileOfMoreThan1999CharactersIsRefused)
{
    // Pad the valid net with trailing blanks to exactly the length asked.
    auto padded = [](std::size_t length) {
        // The blanks follow a complete net, so the length alone can be the reason for a refusal.
        std::string text = SMALL_NET;
        text.resize(length, ' ');
        return text;
    };
    BPN net(0, nullptr, nullptr, true);
    // One character less than the buffer size is the longest file accepted; one more is refused
    // although it adds just a blank.
    TempFile fits(padded(BPN::FILE_BUFFER_SIZE - 1));
    EXPECT_EQ(net.RestoreNet(fits.name(), 0), 1);

    BPN other(0, nullptr, nullptr, true);
    TempFile tooLong(padded(BPN::FILE_BUFFER_SIZE));
    EXPECT_EQ(other.RestoreNet(tooLong.name(), 0), 0);
    EXPECT_TRUE(other.isEmpty());
    TempFile muchTooLong(padded(100000));
    EXPECT_EQ(other.RestoreNet(muchTooLong.name(), 0), 0);
    EXPECT_TRUE(other.isEmpty());
}

TEST(BPNTest, MissingOrSpecialFileLeavesTheNetAsItWas)
{
    BPN net(0, nullptr, nullptr, true);
    EXPECT_EQ(net.RestoreNet("/nonexistent-folder/net", 0), 0);
    EXPECT_EQ(net.RestoreNet("/tmp", 0), 0); // a folder
    EXPECT_EQ(net.RestoreNet(nullptr, 0), 0);
    EXPECT_TRUE(net.isEmpty());

    // A FIFO without writer must neither block nor be read.
    char name[] = "/tmp/bpn-fifo-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    // mkstemp is used here for its unique name; the plain file must go first, because mkfifo fails
    // on a path that exists.
    std::remove(name);
    ASSERT_EQ(mkfifo(name, 0600), 0);
    // A plain blocking open of a FIFO for reading waits until a writer comes, which would hang the
    // test here.
    EXPECT_EQ(net.RestoreNet(name, 0), 0);
    std::remove(name);

    // Starts like a valid net and breaks off at the comma, so the failure comes after the counts
    // and one weight have been read.
    TempFile garbage("2 2 1 0.5 ,");
    EXPECT_EQ(net.RestoreNet(garbage.name(), 0), 0);
    EXPECT_TRUE(net.isEmpty());
}

TEST(BPNTest, EmptyNetComputesNothing)
{
    BPN net(0, nullptr, nullptr, true);
    EXPECT_TRUE(net.isEmpty());
    EXPECT_EQ(net.getInputCount(), 0);
    const double in[2] = {1, 2};
    // Marker values: neither the single nor the batch form of SimulateNet may write to the outputs
    // when the net is empty.
    double out[2] = {42, 43};
    net.SimulateNet(in, out);
    net.SimulateNet(2, in, out);
    EXPECT_EQ(out[0], 42);
    EXPECT_EQ(out[1], 43);

    BPN single(1, nullptr, nullptr, true); // fewer than two layers
    EXPECT_TRUE(single.isEmpty());
    // One layer without units is enough to leave the whole net empty, even though the first layer
    // has two.
    const int badUnits[] = {2, 0};
    BPN noUnits(2, badUnits, nullptr, true);
    EXPECT_TRUE(noUnits.isEmpty());
}

TEST(BPNTest, BatchOfSamplesGivesTheOutputsOfSingleCalls)
{
    const int units[] = {2, 3, 2};
    BPN net(3, units, nullptr, true);
    std::srand(3);
    net.RandomWeights(-1, 1);
    // Four samples of two inputs lie back to back. The outputs are packed the same way, two per
    // sample, hence the eight places in `batch`.
    const double in[] = {0.1, 0.2, -0.5, 0.9, 1.5, -1.5, 0, 0};
    double batch[8];
    net.SimulateNet(4, in, batch);
    for (int s = 0; s < 4; ++s)
    {
        double single[2];
        net.SimulateNet(in + 2 * s, single);
        EXPECT_DOUBLE_EQ(batch[2 * s], single[0]) << "sample " << s;
        EXPECT_DOUBLE_EQ(batch[2 * s + 1], single[1]) << "sample " << s;
    }
}

TEST(BPNTest, ConstructorSizesLayersWithLogsigDefault)
{
    const int units[] = {3, 5, 2};
    BPN net(3, units, nullptr, true);
    ASSERT_EQ(net.getLayerCount(), 3);
    EXPECT_EQ(net.getInputCount(), 3);
    EXPECT_EQ(net.getOutputCount(), 2);
    EXPECT_EQ(net.getLayer(1).funcType, FT_LOGSIG);
    // Each unit has one weight per unit of the layer before plus the bias: 5 * (3 + 1) = 20 here
    // and 2 * (5 + 1) = 12 in the next layer.
    EXPECT_EQ(net.getLayer(1).weight.size(), 5u * 4u);
    EXPECT_EQ(net.getLayer(2).weight.size(), 2u * 6u);
    EXPECT_EQ(net.getLayer(1).output[0], 1.0);
    EXPECT_EQ(net.getLayer(1).learningRate, 1.0);
    EXPECT_EQ(net.getLayer(1).momentum, 0.5);

    // Without a unit array each layer gets one unit.
    BPN ones(2, nullptr, nullptr, true);
    EXPECT_EQ(ones.getInputCount(), 1);
    EXPECT_EQ(ones.getOutputCount(), 1);
}

// Trains the same net shape in both modes on 20 samples of a linear function, which a net with a
// linear output can approximate well. The error on those samples must fall below half of what it
// was before training.
TEST(BPNTest, TrainingLowersTheErrorOnASmoothTarget)
{
    const int units[] = {2, 4, 1};
    const FuncType funcs[] = {FT_TANSIG, FT_PURELIN};
    std::srand(11);
    for (TrainType type : {TT_ADAPT, TT_BATCH})
    {
        BPN net(3, units, funcs, true);
        net.RandomWeights(-0.5, 0.5);
        // Layer 0 holds the inputs and has no activation to set, so the loop starts at 1 and reads
        // the array one place lower.
        for (int layer = 1; layer < 3; ++layer)
            ASSERT_TRUE(net.SetFunctype(funcs[layer - 1], layer));
        std::vector<double> in;
        std::vector<double> target;
        for (int i = 0; i < 20; ++i)
        {
            // The remainder and the integer quotient of i walk a grid: a takes -0.4 to 0.4 in
            // steps of 0.2, b takes -0.4, -0.15, 0.1 and 0.35. For i = 7, a = 0, b = -0.15 and the
            // target is 0.045 + 0.1 = 0.145.
            const double a = (i % 5) / 5.0 - 0.4;
            const double b = (i / 5) / 4.0 - 0.4;
            in.push_back(a);
            in.push_back(b);
            target.push_back(0.5 * a - 0.3 * b + 0.1);
        }
        const double before = net.TestNet(20, in.data(), target.data());
        net.SetTraintype(type);
        net.SetEpoch(50);
        net.SetBatchPeriod(4);
        // Small steps keep the incremental rule stable.
        for (int layer = 1; layer < 3; ++layer)
            net.setLayer(layer).learningRate = 0.05;
        net.TrainNet(20, in.data(), target.data());
        const double after = net.TestNet(20, in.data(), target.data());
        EXPECT_LT(after, before * 0.5) << "train type " << type;
    }
}

TEST(BPNTest, RangesRejectMinimumAboveMaximumAndMapBothWays)
{
    BPN net(0, nullptr, nullptr, true);
    EXPECT_FALSE(net.SetInputRange(2, 1));
    EXPECT_FALSE(net.SetTargetRange(5, -5));
    // The first pair is the inside range of the inputs, the second that of the targets; either one
    // reversed refuses the call.
    EXPECT_FALSE(net.SetInsideRange(1, 0, 0, 1));
    EXPECT_FALSE(net.SetInsideRange(0, 1, 1, 0));
    EXPECT_FALSE(net.SetFunctype(FT_LOGSIG, 0)); // empty net: no layer

    ASSERT_TRUE(net.SetInputRange(-52.5, 52.5));
    ASSERT_TRUE(net.SetTargetRange(0, 100));
    // Inputs now map from -52.5..52.5 to -1..1 and targets from 0..100 to 0..1, so a target of 25
    // becomes 0.25 and 0.75 goes back to 75.
    ASSERT_TRUE(net.SetInsideRange(-1, 1, 0, 1));
    EXPECT_DOUBLE_EQ(net.Normalize_Input(52.5), 1.0);
    EXPECT_DOUBLE_EQ(net.Normalize_Input(0), 0.0);
    EXPECT_DOUBLE_EQ(net.Normalize_Target(25), 0.25);
    for (double v : {-30.0, 0.0, 12.5})
        EXPECT_NEAR(net.DeNormalize_Input(net.Normalize_Input(v)), v, 1e-12);
    EXPECT_NEAR(net.DeNormalize_Target(0.75), 75.0, 1e-12);
}

// Both ends belong to the range: -3 and 4 may be drawn, and the one-argument form runs from 0 up
// to and including its argument. With the maximum below the minimum the first argument comes back.
TEST(BPNTest, RandomIntStaysInItsRange)
{
    std::srand(5);
    for (int i = 0; i < 200; ++i)
    {
        const int a = BPN::RandomInt(-3, 4);
        EXPECT_GE(a, -3);
        EXPECT_LE(a, 4);
        const int b = BPN::RandomInt(6);
        EXPECT_GE(b, 0);
        EXPECT_LE(b, 6);
    }
    EXPECT_EQ(BPN::RandomInt(5, 2), 5); // empty range
}
