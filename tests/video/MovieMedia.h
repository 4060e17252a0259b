#pragma once
// Movies made once per test run by Debian's ffmpeg, in a folder of the run's own: an H.264 MP4
// with sound, the same as CLIP.MOV, an audio-only MP4, a VP9 WebM, and files that only pretend
// to be movies (text, a playlist, a folder, a movie whose data lies in another file).

#include "support/ChildProcess.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class MovieMedia {
public:
  // The folder, or empty when ffmpeg is missing or failed.
  static const QString& folder() {
    static const QString made = make();
    return made;
  }
  static QString path(const QString& name) { return QDir(folder()).filePath(name); }

  // The bytes of `file` with the flags of its data reference's first entry cleared: the movie's
  // data then lies in another file.
  static QByteArray externalReference(const QByteArray& movie) {
    QByteArray out = movie;
    const qsizetype dref = out.indexOf("dref");
    if (dref < 0) return {};
    // "dref", version and flags, entry count, then the entry: size, type, version and flags.
    const qsizetype flags = dref + 4 + 4 + 4 + 8;
    if (flags + 4 > out.size()) return {};
    out[flags + 3] = 0;
    return out;
  }

private:
  static bool run(const QString& dir, const QStringList& arguments) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(ChildProcess::find("ffmpeg"), QStringList{"-nostdin", "-loglevel", "error", "-y"} + arguments);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  static bool write(const QString& at, const QByteArray& bytes) {
    QFile f(at);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
  }

  static QString make() {
    if (ChildProcess::find("ffmpeg").isEmpty()) return {};
    static QTemporaryDir dir;
    if (!dir.isValid()) return {};
    const QString d = dir.path();
    const QStringList picture{"-f", "lavfi", "-i", "testsrc=size=320x180:rate=25:duration=3"};
    const QStringList sound{"-f", "lavfi", "-i", "sine=frequency=440:duration=3"};
    const QStringList h264{"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"};
    const bool made = run(d, picture + sound + h264 + QStringList{"clip.mp4"}) &&
                      run(d, picture + sound + h264 + QStringList{"-f", "mov", "CLIP.MOV"}) &&
                      run(d, sound + QStringList{"-c:a", "aac", "audio.mp4"}) &&
                      run(d, picture + QStringList{"-c:v", "libvpx-vp9", "-b:v", "200k", "clip.webm"});
    if (!made) return {};
    QFile clip(d + "/clip.mp4");
    if (!clip.open(QIODevice::ReadOnly)) return {};
    const QByteArray external = externalReference(clip.readAll());
    const bool written =
        write(d + "/text.mp4", "This is not a movie.\n") &&
        write(d + "/playlist.mp4",
              "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:3\n#EXTINF:3,\nclip.mp4\n#EXT-X-ENDLIST\n") &&
        !external.isEmpty() && write(d + "/external.mp4", external) && QDir(d).mkdir("x.mp4") &&
        QFile::copy(d + "/CLIP.MOV", d + "/Trip.final.mov");
    return written ? d : QString();
  }
};
