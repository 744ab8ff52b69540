#pragma once
// What File > Load may be pointed at besides program files, made in a test's
// own folder under the names folder, pipe, zero, socket and big.txt.
#include "tests/support/TestFolder.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cstddef>
#include <gtest/gtest.h>
#include <string_view>
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

// Windows has no named pipes, devices or sockets among the files of a
// folder: there the names pipe, zero and socket are not made, and the
// cases that need them (and /dev/zero) are skipped.
inline bool MadeOnlyOnLinux(std::string_view Name) {
#ifdef _WIN32
    return Name == "pipe" || Name == "zero" || Name == "socket" || Name == "/dev/zero";
#else
    (void)Name;
    return false;
#endif
}
#define SKIP_IF_MADE_ONLY_ON_LINUX(Name)                                                           \
    if (MadeOnlyOnLinux(Name))                                                                     \
    GTEST_SKIP() << "Windows has no named pipes, devices or sockets among files"

// A folder, a named pipe that nobody writes, a link to an endless device, a
// socket, and a text file far too large to be a program (50 MB). Call it
// inside ASSERT_NO_FATAL_FAILURE.
inline void MakeFilesThatAreNoProgram(const TTestFolder& Folder) {
    ASSERT_TRUE(QDir(Folder.Dir.path()).mkdir("folder"));
    QFile big(Folder.PathOf("big.txt"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(50 * 1024 * 1024)); // sparse: no disk space taken
#ifndef _WIN32
    ASSERT_EQ(::mkfifo(QFile::encodeName(Folder.PathOf("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", Folder.PathOf("zero")));

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(Folder.PathOf("socket"));
    ASSERT_LT(static_cast<std::size_t>(socketPath.size()), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    const int bound = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(socket);
    ASSERT_EQ(bound, 0);
#endif
}
