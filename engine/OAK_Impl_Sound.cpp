#include "engine/OAK_Impl.h"

// The engine's own sound layer sits on the BASS audio library, which it would load at run time from "bass.dll".
// BASS does not exist on this platform, so loading it always fails: the layer never starts, and every operation
// gives the answer of a missing library (nothing plays; 0, false or -1). The system switches the layer off
// before System_Initiate anyway; all audio goes through the framework's audio manager.

bool OAK_Impl::SoundInit()
{
    if (!m_useSound)
        return true;
    PostError("Can't load BASS.DLL");
    return false;
}

// No library is ever loaded, so there is nothing to stop, unload or free.
void OAK_Impl::SoundDone() {}

HEFFECT OAK_Impl::Effect_Load(const char*, DWORD)
{
    return 0;
}

void OAK_Impl::Effect_Free(HEFFECT) {}

HCHANNEL OAK_Impl::Effect_Play(HEFFECT)
{
    return 0;
}

HCHANNEL OAK_Impl::Effect_PlayEx(HEFFECT, int, int, float, bool)
{
    return 0;
}

HMUSIC OAK_Impl::Music_Load(const char*, DWORD)
{
    return 0;
}

void OAK_Impl::Music_Free(HMUSIC) {}

HCHANNEL OAK_Impl::Music_Play(HMUSIC, bool, int, int, int)
{
    return 0;
}

void OAK_Impl::Music_SetAmplification(HMUSIC, int) {}

int OAK_Impl::Music_GetAmplification(HMUSIC)
{
    return -1;
}

int OAK_Impl::Music_GetLength(HMUSIC)
{
    return -1;
}

void OAK_Impl::Music_SetPos(HMUSIC, int, int) {}

bool OAK_Impl::Music_GetPos(HMUSIC, int*, int*)
{
    return false;
}

void OAK_Impl::Music_SetInstrVolume(HMUSIC, int, int) {}

int OAK_Impl::Music_GetInstrVolume(HMUSIC, int)
{
    return -1;
}

void OAK_Impl::Music_SetChannelVolume(HMUSIC, int, int) {}

int OAK_Impl::Music_GetChannelVolume(HMUSIC, int)
{
    return -1;
}

HSTREAM OAK_Impl::Stream_Load(const char*, DWORD)
{
    return 0;
}

void OAK_Impl::Stream_Free(HSTREAM) {}

HCHANNEL OAK_Impl::Stream_Play(HSTREAM, bool, int)
{
    return 0;
}

void OAK_Impl::Channel_SetPanning(HCHANNEL, int) {}
void OAK_Impl::Channel_SetVolume(HCHANNEL, int) {}
void OAK_Impl::Channel_SetPitch(HCHANNEL, float) {}
void OAK_Impl::Channel_Pause(HCHANNEL) {}
void OAK_Impl::Channel_Resume(HCHANNEL) {}
void OAK_Impl::Channel_Stop(HCHANNEL) {}
void OAK_Impl::Channel_PauseAll() {}
void OAK_Impl::Channel_ResumeAll() {}
void OAK_Impl::Channel_StopAll() {}

bool OAK_Impl::Channel_IsPlaying(HCHANNEL)
{
    return false;
}

float OAK_Impl::Channel_GetLength(HCHANNEL)
{
    return -1.0f;
}

float OAK_Impl::Channel_GetPos(HCHANNEL)
{
    return -1.0f;
}

void OAK_Impl::Channel_SetPos(HCHANNEL, float) {}
void OAK_Impl::Channel_SlideTo(HCHANNEL, float, int, int, float) {}

bool OAK_Impl::Channel_IsSliding(HCHANNEL)
{
    return false;
}
