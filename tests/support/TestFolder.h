#pragma once
// A temporary folder of the test's own, and files in it written and read
// byte for byte.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

inline void WriteBytes(const QString& Path, const std::string& Bytes) {
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << Path.toStdString();
    ASSERT_EQ(file.write(Bytes.data(), Bytes.size()), static_cast<qint64>(Bytes.size()));
}

// "<none>" when there is no such file.
inline std::string ReadBytes(const QString& Path) {
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return "<none>";
    return file.readAll().toStdString();
}

class TTestFolder {
public:
    QString PathOf(const QString& Name) const { return Dir.filePath(Name); }

    // The names in the folder, so that a save that failed is seen to leave no
    // stray file behind.
    QStringList Entries() const {
        return QDir(Dir.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir Dir;
};
