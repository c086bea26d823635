/*
 * Wraps libsodium's Argon2id string hashing. hash produces a string that records its own salt and
 * cost, verify checks a typed password against such a string, and matches uses verify for hashes
 * and plain comparison otherwise. Each of these first starts the library through ensureSodium.
 */
#include "platform/PasswordHash.h"

#include "platform/Failure.h"

#include <sodium.h>

namespace password {
namespace {

void ensureSodium() {
    // A function-local static runs sodium_init once and keeps its result, so a failed start throws
    // on every later call.
    static const int ready = sodium_init();
    if (ready < 0)
        throw Failure(QStringLiteral("The password library could not be started"));
}

} // namespace

Cost Cost::interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

Cost Cost::least() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

QString hash(const QString& plain, Cost cost) {
    ensureSodium();
    const QByteArray bytes = plain.toUtf8();
    // crypto_pwhash_STRBYTES is enough for the whole NUL-terminated hash string.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          cost.operations, cost.memoryBytes) != 0)
        throw Failure(QStringLiteral("Out of memory"));
    // The hash string libsodium writes is ASCII, so reading it as Latin-1 keeps it unchanged.
    return QString::fromLatin1(out);
}

bool verify(const QString& storedHash, const QString& typed) {
    ensureSodium();
    const QByteArray stored = storedHash.toLatin1();
    const QByteArray bytes = typed.toUtf8();
    // libsodium returns 0 only when the password matches; any other result counts as wrong.
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

bool isHash(const QString& stored) {
    // Only the prefix is checked; verify decides whether the rest is well formed.
    return stored.startsWith(QLatin1String("$argon2id$"));
}

bool matches(const QString& stored, const QString& typed) {
    // Stored text that is not a hash is compared as plain text.
    if (isHash(stored))
        return verify(stored, typed);
    // Only an empty store can get here once start-up has hashed an older plain password.
    return stored == typed;
}

} // namespace password
