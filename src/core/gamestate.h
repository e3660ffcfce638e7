#pragma once
// The whole game state: records and globals with their initial values. One
// heap-allocated instance, reached through G(). Scene objects, windows and
// sound handles are owned by their layers and are not part of it.
#include "core/darray.h"

#include <QString>
#include <cstdint>

namespace mf {

// ---------------------------------------------------------------- records

struct card {
    QString name;
    bool active = false;
    int32_t mc = 0, hpc = 0, dmgph = 0, dmgperc = 0, addhp = 0, addmp = 0;
    int32_t addeffect = 0, efflgth = 0, govskill = 0, bont = 0, bonam = 0;
    bool accum = false, monly = false, enabled = false;
    int32_t effstrgth = 0, effdir = 0, consumes = 0, mindam = 0;
};

struct character {
    int32_t lvl = 0, xp = 0, xpreq = 0;
    int32_t strength = 0, intelligence = 0, speed = 0, endurance = 0;
    int32_t bstr = 0, bint = 0, bspd = 0, bend = 0;
    int32_t sword = 0, bow = 0, armor = 0, magic = 0;
    int32_t bsw = 0, bbw = 0, bar = 0, bmg = 0;
    int32_t hp = 0, hpmax = 0, mana = 0, manamax = 0, eng = 0, engmax = 0;
    DArray<int32_t, 1, 100> e;
    DArray<int32_t, 1, 100> estr;
    DArray<bool, 0, 1000> spellbook;
    DArray<bool, 0, 1000> spellen;
    QString name;
    int32_t sex = 0, bonuspoints = 0, face = 0, hair = 0, cloth = 0, spec = 0;
    bool boss = false;
    QString oname;
    DArray<bool, 0, 100> perks;
    DArray<int32_t, 0, 5> hand;
    int32_t luc = 0;
};

struct loot {
    int32_t id = 0;
    QString name, overridename;
    int32_t count = 0, p = 0;
    int32_t lb_str = 0, lb_int = 0, lb_spd = 0, lb_end = 0, lb_sw = 0, lb_mg = 0, lb_bw = 0, lb_ar = 0;
    int32_t lb_crd = 0, l_armor = 0, itmtype = 0, crf1 = 0, crf2 = 0;
};

struct perk {
    bool enabled = false;
    int32_t recst = 0, recagi = 0, recin = 0, recend = 0, recsw = 0, recbw = 0, recmg = 0, recar = 0;
    int32_t recperk = 0, recrace = 0;
    int32_t addst = 0, addagi = 0, addin = 0, addend = 0, addsw = 0, addbw = 0, addmg = 0, addar = 0;
    int32_t addcard = 0, addcoded = 0;
    QString name;
    int32_t id = 0;
};

struct lcell {
    int32_t x = 0, y = 0;
    bool passable = false, wall = false, chest = false;
    int32_t chestno = 0;
    bool door = false;
    int32_t doorno = 0;
    bool trap = false;
    int32_t traptype = 0, power = 0, textid = 0;
    QString spritename;
    QString fco, cco, wco;
    QString wmo, fmo;
    bool ceil = false, floor = false;
    int32_t ta = 0, ra = 0, pa = 0;
    int32_t dx = 0, dy = 0, dz = 0;
};

struct freesprite {
    bool enabled = false, fixed = false;
    int32_t x = 0, y = 0, z = 0;
    QString name;
    int32_t w = 0, h = 0;
    double dirx = 0, diry = 0;
};

struct gamebutton {
    int32_t x = 0, y = 0, w = 0, h = 0, state = 0;
    bool visible = false;
    QString caption, matname, matoverride, tooltip;
};

struct rqftp {
    bool active = false;
    QString ttl_text, main_text;
    bool textfld = false;
    int32_t tp = 0, fcase = 0, pos = 0;
    QString img;
    QString ch1, ch2, ch3, ch4, ch5, ch6;
};

struct usdc {
    double sx = 0, sy = 0, x = 0, y = 0, kx = 0, ky = 0;
};

struct glscrn {
    int32_t Width = 0, Height = 0;
};

struct tooltiparea {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QString text;
};

struct soundinf {
    QString name;
    int32_t id = 0;
};

struct trapex {
    int32_t tex = 0, tey = 0, tet = 0;
};

struct pop {
    double x = 0, y = 0, kx = 0, ky = 0, fx = 0, fy = 0;
    bool enabled = false;
    QString txt;
    int32_t tp = 0;
};

struct edisp {
    int32_t en = 0, el = 0, es = 0;
};

struct room {
    int32_t purp = 0, x = 0, y = 0, w = 0, h = 0, shape = 0, connection = 0;
};

struct tltip {
    QString text;
    bool visible = false;
    int32_t x = 0, y = 0, w = 0, h = 0;
};

// Values of the 3D view that the configuration, level files and the tick set
// and the renderer reads (the view itself lives in the scene layer).
struct lightparams {
    // As the game window designs the light; a level without light data keeps these.
    double constAtt = 0.5, linAtt = 0.01, quadAtt = 0.01;
    double r = 1, g = 127.0 / 255.0, b = 0;
};

template <typename T>
using Grid = DArray<DArray<T, 0, 100>, 0, 100>;

// ---------------------------------------------------------------- groups

struct LevelState {
    Grid<lcell> cells;
    int32_t dw = 19, dh = 19;
    QString mapid;
    int32_t envir = 0, spx = 0, spy = 0, epx = 0, epy = 0, stdx = 0, stdy = 0, skybox = 0;
    DArray<freesprite, 0, 200> gfreesprite;
    DArray<bool, 0, 100> monsterlist;
    Grid<bool> minimapc;
    int32_t level = 1;
    int32_t levelsteps = 0;
    // Counts the levels put in play (loaded, generated or cleared): a window
    // that shows one level's data notes it and follows when it moves on.
    uint64_t levelSerial = 0;
};

struct PlayerState {
    character player;
    int32_t plx = 5, ply = 5, lookside = 0, cdx = 1, cdy = 0, reqx = 0, reqy = 0;
    bool port = false;
    double teleportframe = 0;
    int32_t gkeys = 0, skeys = 0, asword = 0, abow = 0, aarm = 0, pitem = 0;
    bool usepitem = false;
    int32_t ibstr = 0, ibint = 0, ibspd = 0, ibend = 0, ibsw = 0, ibbw = 0, ibar = 0, ibmg = 0;
    int32_t perkpoints = 0, currperk = 0;
    bool showperks = false;
    int32_t actcx = 0, actcy = 0;
    bool nosearch = false;
    DArray<int32_t, 0, 1000> iv;
    DArray<QString, 0, 1000> sv;
};

struct ContentState {
    DArray<card, 0, 1000> deck;
    int32_t totcards = 0;
    DArray<loot, 0, 1000> itms;
    int32_t totitems = 0;
    DArray<character, 0, 100> monsters;
    int32_t monstersno = 0;
    DArray<perk, 0, 100> bperks;
    DArray<QString, 0, 100> cpeids;
    int32_t sets = 1, loadscrs = 0;
    int32_t maxheadsm = 0, maxheadsf = 0, maxhairm = 0, maxhairf = 0, maxclothm = 0, maxclothf = 0;
};

struct BattleState {
    character enemy;
    int32_t eno = 0, turn = 0;
    bool keepturn = false;
    DArray<int32_t, 0, 10> battlelist;
    int32_t hpkept = 0, mpkept = 0;
    double lsk = 0;
    int32_t ucn = 0, ucn2 = 0;
    usdc ucf1, ucf2;
    bool cimx1 = false, cimx2 = false, skipped = false;
    DArray<int32_t, 0, 5> cardball; // the monster's score per hand slot at its last choice
    QString bmsg;
    int32_t cside = 0;
    int32_t sw_ = 0, bw_ = 0, mg_ = 0, ar_ = 0;
    int32_t tsw = 0, tbw = 0, tmg = 0, tar = 0;
    int32_t healo = 0;
    bool manado = false, ia = false;
    int32_t spelltosee = 0;
};

struct ModeState {
    bool mmmode = false, gmmode = true, invmode = false, btlmode = false, chargen = false;
    bool itemlistmode = false, showspell = false, rqform = false, showenemy = false;
    bool showmm = true, intren = false, mm = false;
    bool lip = true, sip = false, loadinprogress = false;
    bool block1 = true, block2 = true, block3 = true, block4 = true;
    bool block5 = true, block6 = true, block7 = true, block8 = true;
};

struct ConfigState {
    QString lang;
    int32_t mspeed = 0, tspeed = 0, mbd = 0, fogd = 0, camd = 0, snd = 0, msk = 0, squality = 0;
    bool sndon = false, mskon = false, showblog = false, autopump = false;
    int32_t texqual = 0, brightness = 100;
    bool spareproc = false;
    int32_t cardmod = 0;
    bool randommode = false, showtooltips = true, hardcore = false;
    int32_t difficulty = 0;
    bool fullscreen = false;
    int32_t xres = 1024, yres = 768, RR = 60;
    QString qs;
};

// What the 3D view shows that is not a scene object of its own.
struct ViewState {
    double ambientR = 0, ambientG = 0, ambientB = 0;
    double fogEnd = 0;       // the fog is complete at this distance
    double depthOfView = 0;  // the camera draws nothing farther
    int32_t aaIndex = 0;     // anti-aliasing 0..4: none, 2x, 4x, 8x, 16x
    lightparams playerlight; // the light that follows the camera
};

struct TextState {
    DArray<QString, 0, 10000> strarr;
    QString gameexe, verno, loadmessage;
    int32_t clsr = 0;
};

struct QueueState {
    DArray<rqftp, 0, 10000> rqfpool;
    QString rf_ttl_text, rf_main_text, rf_img;
    int32_t rf_type = 0, rf_case = 0, rf_pos = 0;
    int32_t bchoice = 0;
    QString afterch;
};

struct ScriptState {
    QString stext, fname, aname, rf_img_d, rvs;
    DArray<QString, 1, 10> sp;
    DArray<int32_t, 1, 10> ip;
    int32_t cp = 0, rvi = 0;
    bool ifworked = false;
};

struct InterfaceState {
    glscrn scrn;
    DArray<gamebutton, 0, 52> gbtnv;
    DArray<bool, 0, 50> mmbutset, gmbutset, imbutset;
    int32_t ab = 0, oldab = 0, mx = 0, my = 0, mposx = 0, mposy = 0;
    DArray<tooltiparea, 0, 100> tta;
    int32_t ttam = 0;
    QString cttt;
    DArray<DArray<DArray<int32_t, 0, 9>, 0, 9>, 0, 9> itemlist;
    int32_t ilpage = 0, iuc = 0;
    // The game window's own font size: the character screen's last rebuild
    // leaves it at 25; the text hit test takes it as a text's height.
    int32_t formfontsize = 8;
};

struct SoundState {
    DArray<soundinf, 0, 1000> soundarr, musicarr;
    bool sloaded = false;
    QString cmusic, amusic;
    int32_t pmsk = 0, cpm = 0, b1c = 0, b2c = 0, s1c = 0, s2c = 0;
};

struct SinglePartState {
    double head_w = 0, head_h = 0, head_dx = 0, head_dy = 0;
    double hairf_w = 0, hairf_h = 0, hairf_dx = 0, hairf_dy = 0;
    double hairb_dx = 0, hairb_dy = 0, hairb_w = 0, hairb_h = 0;
    double bodprop = 0;
    DArray<room, 0, 20> rooms;
    DArray<trapex, 0, 100> etrap;
    int32_t tsb = 0;
    DArray<pop, 0, 100> dmpop;
    DArray<DArray<edisp, 1, 100>, 0, 1> efflist;
    QString bmsgold, bmsgn;
    int32_t skupch = 10;
    QString lam;
};

struct EditorState {
    card tempcard;
    character tempchar;
    loot temploot;
    perk tempperk;
    QString celang;
    DArray<QString, 0, 10000> temparr;
    int32_t pemode = 0;
    int32_t wcx = 0, wcy = 0, fsw = 0, cx = 0, cy = 0;
    lcell cpcell;
};

struct GameState : LevelState,
                   PlayerState,
                   ContentState,
                   BattleState,
                   ModeState,
                   ConfigState,
                   ViewState,
                   TextState,
                   QueueState,
                   ScriptState,
                   InterfaceState,
                   SoundState,
                   SinglePartState,
                   EditorState {
};

// The single game state.
GameState& G();
// Replaces the game state with a fresh one holding the initial values.
void resetGameState();

// The step to the cell ahead for a facing; values outside 0..3 leave cdx, cdy.
void lookToStep(int32_t lookside, int32_t& cdx, int32_t& cdy);
// A facing given as any whole number of quarter turns right, brought into
// 0..3: turning goes round, so 4 faces like 0 and -1 like 3.
int32_t wrapFacing(int64_t turns);

} // namespace mf
