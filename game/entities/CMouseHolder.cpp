#include "game/entities/CMouseHolder.h"

#include "framework/tarn/AddToEntityManager.h"
#include "framework/tarn/CEngine.h"
#include "framework/services/MousePosition.h"
#include "engine/OAK.h"

CMouseHolder* CMouseHolder::s_instance = nullptr;

CMouseHolder* CMouseHolder::Create()
{
    if (!s_instance)
    {
        s_instance = new CMouseHolder();
        TarnFramework::AddToEntityManager(s_instance);
    }
    return s_instance;
}

CMouseHolder::CMouseHolder() : m_movesMouse(true)
{
    SetVisible(false);
}

CMouseHolder::~CMouseHolder()
{
    // The entity manager deletes the holder at shutdown; a holder asked for afterwards must be a new one, not this.
    if (s_instance == this)
        s_instance = nullptr;
}

void CMouseHolder::Update(float)
{
    m_movesMouse = false;
    const Bellwright::Point mouse = Bellwright::GetMousePos();
    SetXY(mouse.x, mouse.y);
    m_movesMouse = true;
}

void CMouseHolder::OnPositionChanged()
{
    if (!m_movesMouse)
        return;
    if (OAK* oak = oakCreate(OAK_VERSION))
    {
        if (oak->System_IsActive())
            Bellwright::SetMousePos(m_x, m_y);
        oak->Release();
    }
    // Code later in this frame reads the engine owner's mouse position; it must see the move at once.
    if (TarnFramework::CEngine* owner = TarnFramework::CEngine::GetInstance())
        owner->SetMousePosition(m_x, m_y);
}
