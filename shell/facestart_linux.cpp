// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/facestart.h"

#include <fontconfig/fontconfig.h>

// Loads fontconfig's process-wide configuration on a side thread, for later lookups to reuse.
FaceStart::FaceStart()
    : m_thread(std::make_unique<SideThread>([] { FcInit(); }))
{ }

FaceStart::~FaceStart() = default;

void FaceStart::applicationMade()
{
    // Without this wait, a font lookup could overlap FcInit.
    m_thread->join();
}
