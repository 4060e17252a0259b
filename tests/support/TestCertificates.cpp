/*
 * Makes a short-lived test CA and a server certificate signed by it, by running the openssl tool
 * in the folder `d`. Each step reads files that earlier ones wrote, so the first failure stops the
 * chain. The folder ends up with the chain and key for a server, and the caller gets the hash of
 * the leaf's public key.
 */
#include "support/TestCertificates.h"

#include "support/ChildProcess.h"
#include "support/Nginx.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>

namespace {

// False when the program can't start, crashes, exits with an error or takes over 20 s. Relative
// file names in `arguments` resolve in `folder`.
bool run(const QString& program, const QStringList& arguments, const QString& folder) {
  QProcess p;
  p.setWorkingDirectory(folder);
  p.setStandardOutputFile(QProcess::nullDevice());
  p.setStandardErrorFile(QProcess::nullDevice());
  p.start(program, arguments);
  return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

std::optional<QString> TestCertificates::make(const QString& d, const QStringList& hosts) {
  const QString openssl = ChildProcess::find("openssl");
  if (openssl.isEmpty() || hosts.isEmpty()) return std::nullopt;
  // `-nodes` leaves the keys unencrypted, so no step asks for a passphrase.
  const QStringList ec{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
  QStringList names;
  for (const QString& host : hosts) names << "DNS:" + host;
  // Hosts `a.test` and `b.test` give `subjectAltName=DNS:a.test,DNS:b.test`.
  const QByteArray extensions =
      "subjectAltName=" + names.join(',').toUtf8() + "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n";
  if (!writeFile(d + "/leaf.ext", extensions)) return std::nullopt;
  const bool made =
      run(openssl,
          QStringList{"req", "-x509"} + ec +
              QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Veltrax test CA"},
          d) &&
      run(openssl,
          QStringList{"req"} + ec +
              QStringList{"-keyout", "leaf.key", "-out", "leaf.csr", "-subj", "/CN=" + hosts.first()},
          d) &&
      run(openssl,
          {"x509", "-req", "-in", "leaf.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-days", "2",
           "-extfile", "leaf.ext", "-out", "leaf.pem"},
          d) &&
      run(openssl, {"x509", "-in", "leaf.pem", "-pubkey", "-noout", "-out", "leaf.pub"}, d) &&
      run(openssl, {"pkey", "-pubin", "-in", "leaf.pub", "-outform", "DER", "-out", "leaf.spki"}, d);
  if (!made) return std::nullopt;
  QFile leaf(d + "/leaf.pem"), ca(d + "/ca.pem"), spki(d + "/leaf.spki");
  if (!leaf.open(QIODevice::ReadOnly) || !ca.open(QIODevice::ReadOnly) || !spki.open(QIODevice::ReadOnly))
    return std::nullopt;
  // Hashes only the DER form of the public key, so the value depends on the key and not on the
  // certificate's dates or serial.
  const QString hash =
      QString::fromLatin1(QCryptographicHash::hash(spki.readAll(), QCryptographicHash::Sha256).toBase64());
  // The leaf goes first, since a TLS server's chain file must begin with its own certificate.
  if (!writeFile(d + "/chain.pem", leaf.readAll() + ca.readAll())) return std::nullopt;
  return hash;
}
