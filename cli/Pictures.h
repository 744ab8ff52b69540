#pragma once
// The window's tape picture of a run, drawn by the same composition on the
// same canvas as the window draws it: as a PNG or SVG of the end of a run,
// and as an animated GIF of the run. Pictures are cut below the last row
// that the tape or the head reaches; above the cut they are the window's
// picture pixel for pixel (below it the window shows only empty cells).
#include "machine/Machine.h"

#include <QImage>
#include <QString>
#include <memory>

// How far down the picture of a machine whose furthest cell (the last
// counted one, or the head's) is LastCell reaches.
int PictureHeight(int LastCell);
int FurthestCell(const TMachine& Machine);

// The picture the window shows of Machine: after Set > Table (AfterStep
// false) or after a step; Height cuts it.
QImage WindowPicture(const TMachine& Machine, bool AfterStep, int Height);

// Each returns false with the reason in Error.
bool WritePng(const QString& Path, const QImage& Picture, QString& Error);
bool WriteSvg(const QString& Path, const TMachine& Machine, bool AfterStep, int Height,
              QString& Error);

// An animated GIF written frame by frame: each frame holds only the part
// of the picture that changed, so a long run stays small.
class TGifWriter {
public:
    TGifWriter();
    ~TGifWriter();
    // Width x Height frames, DelayMs between them (in hundredths of a
    // second, as GIF keeps it); the last frame stays for two seconds.
    bool Open(const QString& Path, int Width, int Height, int DelayMs, QString& Error);
    void AddFrame(const QImage& Picture);
    // Writes the last frame and closes the file.
    bool Close(QString& Error);
    int Frames() const { return FFrames; }

private:
    struct TState;
    std::unique_ptr<TState> F;
    int FFrames = 0;
    void Flush(bool Last);
};

// The pictures of a run, fed step by step. Keeps one canvas for the steps,
// as the window keeps its hidden image, so drawing follows the changes only.
class TRunPictures {
public:
    explicit TRunPictures(int Height);
    ~TRunPictures();
    // The picture after Set > Table, then after a step.
    const QImage& AfterReset(const TMachine& Machine);
    const QImage& AfterStep(const TMachine& Machine);

private:
    struct TState;
    std::unique_ptr<TState> F;
};
