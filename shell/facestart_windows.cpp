// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/facestart.h"

// Windows' own font list is read by Qt's platform plugin as the application is made.
FaceStart::FaceStart() = default;

FaceStart::~FaceStart() = default;

void FaceStart::applicationMade() { }
