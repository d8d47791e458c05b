// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/facestart.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QList>
#include <QString>

#include <windows.h>

// Windows has none of the faces the windows are set in, and its substitute for a missing family
// draws every text as boxes: the program carries them, in the folder "fonts" beside
// klaviatura.exe. They are read on a thread of their own while Qt starts, and given to Qt before
// any widget asks for a font.
namespace {

QString programFolder()
{
    wchar_t path[MAX_PATH * 2];
    const DWORD length = GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    if (length == 0 || length >= std::size(path))
        return {};
    const QString program = QDir::fromNativeSeparators(QString::fromWCharArray(path, int(length)));
    return program.left(program.lastIndexOf(u'/'));
}

QList<QByteArray> &faces()
{
    static QList<QByteArray> read;
    return read;
}

} // namespace

FaceStart::FaceStart()
    : m_thread(std::make_unique<SideThread>([] {
        const QDir folder(programFolder() + QStringLiteral("/fonts"));
        const QStringList names = folder.entryList(
            {QStringLiteral("*.otf"), QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
        for (const QString &name : names) {
            QFile face(folder.filePath(name));
            if (face.open(QIODevice::ReadOnly))
                faces().append(face.readAll());
        }
    }))
{ }

FaceStart::~FaceStart() = default;

void FaceStart::applicationMade()
{
    m_thread->join();
    for (const QByteArray &face : std::as_const(faces()))
        QFontDatabase::addApplicationFontFromData(face);
    faces().clear();
}
