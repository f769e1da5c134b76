#pragma once

#include <QByteArray>
#include <QStringList>

// Without Chromium's GPU ("--disable-gpu": a virtual X server, a remote
// desktop, a machine whose graphics driver Chromium does not take) the web
// tabs' pages come from Chromium as pictures drawn in software. OpenGL in
// this process would then only copy each picture once more, through a
// software rasteriser whose driver alone holds some 70 MB and which makes
// every repaint of the main window go through it as well. So Qt Quick, which
// shows the pages, draws in software too, and no OpenGL is loaded at all.
// With the GPU on (the default) nothing changes.
namespace KordoWebGrafik {

// Whether Chromium is told to run without the GPU: "--disable-gpu" among the
// program's arguments or in QTWEBENGINE_CHROMIUM_FLAGS, as Chromium reads
// them.
bool isOhneGpu(const QStringList &argumente, const QByteArray &chromiumFlags);

// Decides before the application object exists. Without the GPU, and unless
// the caller chose Qt's drawing himself (QT_QUICK_BACKEND,
// QT_XCB_GL_INTEGRATION), Qt Quick draws in software and the X connection
// gets no OpenGL; returns whether it does so.
bool richteEin(int argc, char **argv);

// Once the application object exists: the environment the programs this
// one starts inherit is the caller's again (a program started from here may
// well want OpenGL).
void raeumeAuf();

} // namespace KordoWebGrafik
