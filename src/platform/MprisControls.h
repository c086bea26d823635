#pragma once

#include "platform/MediaControls.h"

#include <QString>
#include <memory>

class MprisObject;

// The media controls of the session bus (MPRIS): the object /org/mpris/MediaPlayer2 with the
// interfaces org.mpris.MediaPlayer2 and org.mpris.MediaPlayer2.Player, under the name
// org.mpris.MediaPlayer2.kestrelview, or, while another program holds that name,
// org.mpris.MediaPlayer2.kestrelview.instance<pid>. Every change published is signalled with
// org.freedesktop.DBus.Properties.PropertiesChanged. A refused command gets an error reply.
// Without a session bus the program runs on without them, silently.
class MprisControls : public MediaControls {
public:
    explicit MprisControls(MediaControlHandler& handler);
    ~MprisControls() override;

    void publish(const MediaControlState& state) override;

private:
    std::unique_ptr<MprisObject> m_object;
    QString m_busName; // empty when none could be held
};
