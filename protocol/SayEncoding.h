#ifndef PROTOCOL_SAYENCODING_H
#define PROTOCOL_SAYENCODING_H

#include <string>
#include <vector>

#include "foundation/Vector.h"

// Packs the numbers of teammates' say messages (positions, velocities, radar objects,
// weights, a plan of five vectors) into characters of the say alphabet, and unpacks them.
//
// Encoders append to `out` and clamp every value into what their characters can hold; they
// refuse a non-finite value by returning false and appending nothing. Decoders read the field
// that begins at `offset`; a field that runs past the end of the text or holds a character
// outside its alphabet is a failed decode: they return false and leave their outputs alone.
class SayEncoding
{
public:
    SayEncoding() = delete;

    // The digit alphabet: a character's digit value is its position in this text.
    static const std::string sayCodeKey;

    // Digit value that getCharNum gives for a character outside the alphabet (all bits set).
    static constexpr unsigned CHAR_NOT_FOUND = ~0u;
    // Base of the three-character fields and the number of their characters.
    static constexpr unsigned BASE = 73;
    static constexpr unsigned FIELD_LENGTH = 3;
    // Largest number a three-character field holds: 73^3 - 1.
    static constexpr unsigned FIELD_MAX = BASE * BASE * BASE - 1;
    // Base and length of the five-vector plan field, and the number of its vectors.
    static constexpr unsigned PLAN_BASE = 72;
    static constexpr unsigned PLAN_LENGTH = 9;
    static constexpr unsigned PLAN_VECTORS = 5;
    // Magnitude (metres) of a plan vector that stands for no player: the largest code, 79.
    static constexpr float PLAN_ABSENT_MAGNITUDE = 19.75f;

    // Digit value of c, CHAR_NOT_FOUND when c is not in the alphabet.
    static unsigned getCharNum(char c);

    // A point (metres) on a 0.2 m grid: x in [-53, 52.8], y in [-35, 35].
    [[nodiscard]] static bool encodeObjectPosition(float x, float y, std::string& out);
    [[nodiscard]] static bool decodeObjectPosition(const std::string& text, unsigned offset,
                                                   float& x, float& y);

    // A velocity: speed in hundredths (m/cycle, at most 2.70) and direction in steps of
    // 1/3.5 degree in [0, 360). Speeds of 2.70 are cut to 2.69 in directions whose code
    // would not fit three characters otherwise (about 62 degrees and above).
    [[nodiscard]] static bool encodeObjectVelocity(float speed, float dir, std::string& out);
    [[nodiscard]] static bool decodeObjectVelocity(const std::string& text, unsigned offset,
                                                   float& speed, float& dir);

    // A full player's index (0 to 21; a larger index stops the process) with a distance in
    // half metres (0 to 29.5) and a direction in steps of 2 degrees (0 to 358).
    [[nodiscard]] static bool encodeRadarObject(unsigned index, float dist, float dir,
                                                std::string& out);
    [[nodiscard]] static bool decodeRadarObject(const std::string& text, unsigned offset,
                                                unsigned& index, float& dist, float& dir);

    // w clamped into [min, max] and scaled onto the whole range of a field.
    [[nodiscard]] static bool encodeWeight(float w, float min, float max, std::string& out);
    [[nodiscard]] static bool decodeWeight(const std::string& text, unsigned offset, float& w,
                                           float min, float max);

    // One character: the number n, held at the alphabet's largest digit (72).
    static void encodeNumber(unsigned n, std::string& out);
    [[nodiscard]] static bool decodeNumber(const std::string& text, unsigned offset,
                                           unsigned& n);

    // Nine characters in base 72 for exactly five vectors (another count stops the process):
    // vector 0 in quarter metres with a direction of 45 to 314 degrees, vectors 1 to 4 in
    // quarter metres below 20 with a direction of 0 to 26 degrees in steps of 2.
    [[nodiscard]] static bool encodeWMSend(const std::vector<Vector>& vectors, std::string& out);
    // Empties `vectors` and, on success, fills it with the five vectors of the field at
    // `offset`. A character outside the base-72 digits ("_" included) fails the decode.
    [[nodiscard]] static bool decodeWMSend(const std::string& text, std::vector<Vector>& vectors,
                                           unsigned offset = 0);

private:
    // Appends v (at most FIELD_MAX) as three base-73 digits, least significant first.
    static void appendField(unsigned v, std::string& out);
    // Reads the three-character field at offset.
    static bool readField(const std::string& text, unsigned offset, unsigned& v);
    // Whether length characters from offset lie inside text.
    static bool fits(const std::string& text, unsigned offset, unsigned length);
};

#endif
