#pragma once

#include <QByteArray>

namespace tarvex {

// The repeating-key XOR of the keyed data file. One call enciphers or deciphers a block (XOR is its own
// inverse); the key starts afresh at its first character for every block.
//
// Current variant: byte i is XORed with key[i mod L]. Older variant (`oldEncript`): byte 0 is left alone and
// byte i >= 1 is XORed with key[(i - 1) mod L]. An empty key leaves the block as it is.
class DatafileCipher final
{
public:
    static void apply(char* block, qsizetype size, const QByteArray& key, bool oldEncript);
    static void apply(QByteArray& block, const QByteArray& key, bool oldEncript)
    {
        apply(block.data(), block.size(), key, oldEncript);
    }
};

} // namespace tarvex
