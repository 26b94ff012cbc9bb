-- The opening of the game: the maker's logo, then the intro movie. Each screen ends by its time or by any key or
-- click; "ScreenDidFinish" (GameInit.lua) chooses what follows.

local LOGO_SECONDS = 3.0
local LOGO_BACKGROUND = "data\\Textures\\screens\\logo_background.png"
local LOGO = "data\\Textures\\logos\\quillmoor.png"

-- The movie and its sound track; the pictures are 640 x 480, shown over the whole screen.
local MOVIE = "data\\Movies\\intro.ogv"
local MOVIE_SOUND = "data\\Movies\\intro.ogg"
local MOVIE_SECONDS = 7.0
local MOVIE_SCALE = 1.6
-- The resource group of the logos, which the credits draw; loaded while the movie plays.
local LOGO_GROUP = 2

function ShowLogo()
    local logo = CreateLogoScreen("logo")
    logo:SetLogo(LOGO_BACKGROUND)
    logo:SetLogo(LOGO)
    logo:SetDuration(LOGO_SECONDS)
    logo:Show()
    GM:SetCurrentScreen(logo)
    return logo
end

function ShowIntro()
    local intro = CreateMovieScreen("intro")
    local movie = CreateMovieEntity()
    movie:SetXY(SCR_W / 2, SCR_H / 2)
    movie:SetScale(MOVIE_SCALE)
    intro:AttachElement(movie)
    movie:PlayMovie(MOVIE, MOVIE_SOUND)
    intro:Precache(LOGO_GROUP)
    intro:SetDuration(MOVIE_SECONDS)
    intro:SetFadesOutOnEnd(true)
    intro:Show()
    GM:SetCurrentScreen(intro)
    return intro
end
