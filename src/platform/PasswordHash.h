#pragma once

#include <QString>
#include <cstddef>

// Passwords are kept only as salted Argon2id hashes.
namespace password {

// Argon2id's work factors. A hash records its own, so a check costs what the hashing did.
struct Cost {
    unsigned long long operations;
    std::size_t memoryBytes;

    // What the program hashes with: libsodium's cost for interactive logins.
    static Cost interactive();
    // The least libsodium allows, for tests in which the hash's strength is not the point.
    static Cost least();
};

QString hash(const QString& plain, Cost cost);
bool verify(const QString& storedHash, const QString& typed);
bool isHash(const QString& stored);
// `stored` is a hash, or empty when no password was set. Takes as long as hashing does.
bool matches(const QString& stored, const QString& typed);

} // namespace password
