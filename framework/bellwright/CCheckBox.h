#pragma once

#include "framework/bellwright/CGUIControl.h"

#include <memory>
#include <string>

namespace Bellwright
{

class CAnimation;

//! A two-state control drawn with an on or an off image stretched over its rectangle. A click flips the state
//! and performs the action.
class CCheckBox : public CGUIControl
{
public:
    //! Not handed to the entity manager.
    CCheckBox();
    ~CCheckBox() override;

    void Update(float dt) override;
    //! The on-image (faded with the entity) while on and held, else the off-image with its own colour.
    void Render() override;
    //! A release over the box flips the state, also while disabled; then the action runs for a click.
    void OnMouseButton(bool down) override;

    //! 0 is off, anything else on.
    int GetState() const { return m_state; }
    //! Stored without an action.
    void SetState(int state);
    void SetOnTexture(const std::string& texture);
    void SetOffTexture(const std::string& texture);

private:
    int m_state;
    std::unique_ptr<CAnimation> m_onImage;
    std::unique_ptr<CAnimation> m_offImage;
};

//! A new check box handed to the entity manager.
CCheckBox* CreateCheckBox();

} // namespace Bellwright
