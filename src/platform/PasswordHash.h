#pragma once

#include <QString>

// Passwords are kept only as salted Argon2id hashes.
namespace password {

QString hash(const QString& plain);
bool verify(const QString& storedHash, const QString& typed);
bool isHash(const QString& stored);
// `stored` is a hash, or empty when no password was set. Takes as long as hashing does.
bool matches(const QString& stored, const QString& typed);

} // namespace password
