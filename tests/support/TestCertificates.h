#pragma once
// A throwaway CA, made with openssl, and one leaf it signed for the given host names, for test
// servers that speak TLS to a browser engine. The engine trusts the leaf by its key's hash.

#include <QString>
#include <QStringList>

#include <optional>

namespace TestCertificates {

// Writes chain.pem (leaf, then CA) and leaf.key into `folder`; the base64 SHA-256 of the leaf's
// public key, or none when openssl failed.
std::optional<QString> make(const QString& folder, const QStringList& hosts);

}  // namespace TestCertificates
