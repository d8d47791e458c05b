// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/facestart.h"

#include <QByteArray>
#include <QFontDatabase>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Windows has none of the faces the windows are set in, and its substitute for a missing family
// draws every text as boxes: the program carries them, in the folder "fonts" beside
// klaviatura.exe. They are read on a thread of their own while Qt starts, and given to Qt before
// any widget asks for a font. That thread uses nothing of Qt: Qt would keep data of its own for
// it (its regular expressions' stacks, for a folder's name filters) and free them on another
// thread once it has ended, which now and then read freed memory.
namespace {

std::filesystem::path facesFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return std::filesystem::path(path).parent_path() / L"fonts";
}

std::vector<std::string> &faces()
{
    static std::vector<std::string> read;
    return read;
}

void readFaces()
{
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(facesFolder(), error)) {
        const std::wstring extension = entry.path().extension().wstring();
        if (entry.is_regular_file(error) && (extension == L".otf" || extension == L".ttf"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path &file : files) {
        std::ifstream face(file, std::ios::binary);
        faces().emplace_back(
            std::istreambuf_iterator<char>(face), std::istreambuf_iterator<char>());
    }
}

} // namespace

FaceStart::FaceStart()
    : m_thread(std::make_unique<SideThread>(&readFaces))
{ }

FaceStart::~FaceStart() = default;

void FaceStart::applicationMade()
{
    m_thread->join();
    for (const std::string &face : faces())
        QFontDatabase::addApplicationFontFromData(QByteArray(face.data(), qsizetype(face.size())));
    faces().clear();
    faces().shrink_to_fit();
}
