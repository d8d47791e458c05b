// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/facestart.h"

#include <QDir>
#include <QFontDatabase>

// The faces the build cut down to the characters the program draws (faces.qrc), outside any
// namespace, as Qt's macro must be.
static void registerFaces()
{
    Q_INIT_RESOURCE(faces);
}

FaceStart::FaceStart() = default;

FaceStart::~FaceStart() = default;

void FaceStart::applicationMade()
{
    registerFaces();
    const QDir faces(QStringLiteral(":/klaviatura/faces"));
    for (const QString &face : faces.entryList(QDir::Files, QDir::Name))
        QFontDatabase::addApplicationFont(faces.filePath(face));
}
