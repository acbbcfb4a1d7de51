-- Session side of the Ardour host test, run by ardour_host_test.py through
-- ardour7-lua (headless, "None (Dummy)" backend):
--
--   ardour7-lua session.lua make  CONFIG   builds and saves the session
--   ardour7-lua session.lua check CONFIG   reloads it and reports what came back
--
-- CONFIG is a file of "key=value" lines written by the driver. Everything the
-- driver needs back is printed as "ZHOST key value..." lines; a failure is
-- printed as "ZHOST error text" and the script stops there.
--
-- Ardour (7.3 as Debian ships it) has no headless way to import a file from
-- Lua (the import action lives in the editor), so the input regions are made
-- by recording: both tracks are armed and the transport rolls for the
-- configured time. The driver then overwrites the recorded sources (mono
-- float WAV files) with the generated signals; the session file itself stays
-- exactly as Ardour wrote it.

local function emit (...)
    local parts = {}
    for _, v in ipairs ({ ... }) do
        parts[#parts + 1] = tostring (v)
    end
    print ("ZHOST " .. table.concat (parts, " "))
end

local function fail (text)
    emit ("error", text)
    error (text)
end

local function readConfig (path)
    local cfg = {}
    local f = io.open (path, "r")
    if not f then
        fail ("cannot read config " .. tostring (path))
    end
    for line in f:lines () do
        local k, v = line:match ("^([%w_]+)=(.*)$")
        if k then
            cfg[k] = v
        end
    end
    f:close ()
    return cfg
end

local mode = arg[1]
local cfg = readConfig (arg[2])
local rate = tonumber (cfg.rate)

-- The backend is set before the session exists so that the block size is
-- ours (the reference rendering uses the same one).
local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
if not backend or backend:isnil () then
    fail ("no Dummy backend")
end
backend:set_buffer_size (tonumber (cfg.block))

local function waitUntil (pred, seconds)
    local t = 0
    while not pred () do
        if t > seconds then
            return false
        end
        sleep (0.05)
        t = t + 0.05
    end
    return true
end

local function pluginType ()
    if cfg.plugin_type == "VST3" then
        return ARDOUR.PluginType.VST3
    end
    return ARDOUR.PluginType.LV2
end

local function trackByName (name)
    local r = Session:route_by_name (name)
    if r:isnil () then
        return nil
    end
    return r:to_track ()
end

-- The plug-in under test is the first plug-in on the track "In".
local function findInsert ()
    local t = trackByName ("In")
    if not t then
        fail ("track In missing")
    end
    local proc = t:to_route ():nth_plugin (0)
    if proc:isnil () then
        fail ("plug-in missing on track In")
    end
    return proc, proc:to_insert ()
end

-- Reports what the host sees of the plug-in: latency, last preset and every
-- input control value (LV2 control ports, VST3 parameters; JUCE's LV2
-- parameters are patch properties and do not appear here).
local function report (proc, pi)
    local p = pi:plugin (0)
    emit ("plugin", p:name ())
    emit ("latency", proc:signal_latency ())
    local lp = p:last_preset ()
    if lp.valid then
        emit ("preset", lp.label)
    else
        emit ("preset", "")
    end
    for i = 0, p:parameter_count () - 1 do
        if p:parameter_is_input (i) and p:parameter_is_control (i) then
            local v = ARDOUR.LuaAPI.get_processor_param (proc, i, true)
            emit ("param", i, string.format ("%.9g", v), p:parameter_label (i))
        end
    end
    emit ("has_sidechain", pi:has_sidechain () and 1 or 0)
end

local function reportSources ()
    for _, name in ipairs ({ "In", "Key" }) do
        local t = trackByName (name)
        if t then
            for r in t:playlist ():region_list ():iter () do
                emit ("region", name, r:position ():samples (), r:length ():samples (), r:start ():samples ())
                for c = 0, r:to_audioregion ():n_channels () - 1 do
                    emit ("source", name, c, r:source (c):to_filesource ():path ())
                end
            end
        end
    end
end

local function setTempo (bpm)
    local tm = Temporal.TempoMap.fetch_writable ()
    tm:set_tempo (Temporal.Tempo (bpm, bpm, 4), Temporal.timepos_t (0))
    Temporal.TempoMap.update (tm)
end

local function record (seconds)
    Session:maybe_enable_record (false)
    Session:request_locate (0, false, ARDOUR.LocateTransportDisposition.MustStop, ARDOUR.TransportRequestSource.TRS_UI)
    waitUntil (function () return Session:transport_sample () == 0 end, 5)
    Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
    local target = math.floor (seconds * rate)
    if not waitUntil (function () return Session:transport_sample () >= target end, seconds * 4 + 10) then
        fail ("transport did not reach the end of the recording")
    end
    Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
    waitUntil (function () return Session:transport_stopped () end, 10)
    -- The butler writes the captured data and builds the regions after the stop.
    sleep (1)
    Session:disable_record (false, false)
end

local function make ()
    if not create_session (cfg.dir, cfg.name, rate) then
        fail ("cannot create session")
    end
    setTempo (tonumber (cfg.tempo))

    local withKey = cfg.sidechain == "1"
    local tl = Session:new_audio_track (2, 2, nil, 1, "In", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
    local track = tl:front ()
    local key = nil
    if withKey then
        key = Session:new_audio_track (2, 2, nil, 1, "Key", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front ()
    end

    for t in Session:get_tracks ():iter () do
        t:rec_enable_control ():set_value (1, PBD.GroupControlDisposition.NoGroup)
    end
    record (tonumber (cfg.seconds))
    for t in Session:get_tracks ():iter () do
        t:rec_enable_control ():set_value (0, PBD.GroupControlDisposition.NoGroup)
    end

    local proc = ARDOUR.LuaAPI.new_plugin (Session, cfg.plugin_id, pluginType (), "")
    if proc:isnil () then
        fail ("plug-in not found: " .. cfg.plugin_id)
    end
    if track:add_processor_by_index (proc, 0, nil, true) ~= 0 then
        fail ("plug-in could not be added to the track")
    end
    local pi = proc:to_insert ()
    local p = pi:plugin (0)

    if cfg.preset ~= "" then
        local ps = p:preset_by_label (cfg.preset)
        if not ps or not ps.valid then
            fail ("no preset labelled " .. cfg.preset)
        end
        if not p:load_preset (ps) then
            fail ("preset did not load: " .. cfg.preset)
        end
    end

    -- Parameter changes after the preset: "Label=value|Label=value", values
    -- in the units Ardour shows (VST3: normalised 0..1; LV2: port units).
    for pair in (cfg.tweak or ""):gmatch ("[^|]+") do
        local label, value = pair:match ("^(.*)=([^=]*)$")
        local index = nil
        for i = 0, p:parameter_count () - 1 do
            if p:parameter_is_input (i) and p:parameter_is_control (i) and p:parameter_label (i) == label then
                index = i
            end
        end
        if not index then
            fail ("no parameter labelled " .. tostring (label))
        end
        if not ARDOUR.LuaAPI.set_processor_param (proc, index, tonumber (value)) then
            fail ("parameter could not be set: " .. label)
        end
    end

    if withKey then
        -- The key track feeds only the sidechain, never the master bus.
        key:output ():disconnect_all (nil)
        if not track:add_sidechain (proc) then
            fail ("sidechain could not be added")
        end
        local sc = pi:sidechain_input ()
        local want = tonumber (cfg.sidechain_channels)
        while sc:n_ports ():n_audio () < want do
            sc:add_port ("", nil, ARDOUR.DataType ("audio"))
        end
        for i = 0, want - 1 do
            if not sc:audio (i):connect (key:output ():audio (i % 2):name ()) then
                fail ("sidechain port could not be connected")
            end
        end
        -- Ardour wires the sidechain to pins it knows as sidechain inputs
        -- (LV2 lv2:isSideChain, VST3 aux buses). JUCE's LV2 wrapper declares
        -- its sidechain as plain optional inputs, which Ardour leaves
        -- unconnected: every unmapped pin after the two main ones is given
        -- the sidechain buffer of the same number (the sidechain buffers
        -- follow the track's two channels).
        local audio = ARDOUR.DataType ("audio")
        local im = pi:input_map (0)
        local changed = false
        for i = 2, pi:natural_input_streams ():n_audio () - 1 do
            if im:get (audio, i) == 4294967295 and i < 2 + want then
                im:set (audio, i, i)
                changed = true
            end
        end
        if changed then
            pi:set_input_map (0, im)
            im = pi:input_map (0)
        end
        -- Which buffer feeds each input pin of the plug-in.
        for i = 0, pi:natural_input_streams ():n_audio () - 1 do
            -- An unmapped pin reads as 4294967295 (the invalid index).
            emit ("input_pin", i, im:get (ARDOUR.DataType ("audio"), i))
        end
    end

    -- Let the engine run a few cycles so that latency and pin changes settle
    -- before the state is written.
    sleep (0.5)
    report (proc, pi)
    reportSources ()
    Session:save_state ("", false, false, false, false, false)
    emit ("done", 1)
    close_session ()
end

local function check ()
    if not load_session (cfg.dir, cfg.name) then
        fail ("cannot load session")
    end
    sleep (0.5)
    local proc, pi = findInsert ()
    report (proc, pi)
    local tm = Temporal.TempoMap.read ()
    emit ("tempo", tm:quarters_per_minute_at (Temporal.timepos_t (0)))
    emit ("done", 1)
    close_session ()
end

if mode == "make" then
    make ()
elseif mode == "check" then
    check ()
else
    fail ("unknown mode " .. tostring (mode))
end
