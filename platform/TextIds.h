#pragma once

// Names of the string-table ids the code uses (platform/BuiltinStrings.inc holds the texts;
// LoadStr() loads them). Several ids share a text but are distinct items of the property grid.
namespace TextId {

// Content model and card data: programs, areas, effects, property-grid items, date and time words.
// Screen properties.
inline constexpr int kScreenNameSuffix = 4001; // -显示屏
inline constexpr int kName = 4011;             // 名称
inline constexpr int kModel = 4013;            // 型号
inline constexpr int kCommMode = 4014;         // 通信模式
inline constexpr int kSerialPortNumber = 4017; // 串口号
inline constexpr int kBaudRate = 4018;         // 波特率
inline constexpr int kSerialComm = 4019;       // 串口通讯
inline constexpr int kNetworkComm = 4020;      // 网口通讯
inline constexpr int kGprsComm = 4021;         // GPRS通讯
inline constexpr int kScreenWidth = 4023;      // 屏宽
inline constexpr int kScreenHeight = 4024;     // 屏高
inline constexpr int kScreenType = 4025;       // 屏型
inline constexpr int kSingleColor = 4032;      // 单色
inline constexpr int kDualColor = 4033;        // 双基色
inline constexpr int kIpAddress = 4041;        // IP地址
inline constexpr int kTerminalId = 4049;       // 终端ID号
inline constexpr int kSimNumber = 4050;        // SIM号
inline constexpr int kGprsModelName = 4328;    // QV-GPRS
inline constexpr int kMappingMode = 4329;      // 映射模式
inline constexpr int kTerminalImei = 4332;     // 终端IMEI
inline constexpr int kStorageCapacity = 4475;  // 存储容量
inline constexpr int kNetServerComm = 4520;    // 网络服务器

// Programs and area kinds.
inline constexpr int kProgram = 4057;             // 节目
inline constexpr int kAreaKindText = 4058;        // 字幕
inline constexpr int kAreaKindPicture = 4059;     // 图文
inline constexpr int kAreaKindVideo = 4060;       // 动画
inline constexpr int kAreaKindClock = 4061;       // 表盘
inline constexpr int kAreaKindDate = 4062;        // 时间
inline constexpr int kAreaKindTime = 4063;        // 计时
inline constexpr int kAreaKindHumidity = 4064;    // 湿度
inline constexpr int kAreaKindTemperature = 4065; // 温度
inline constexpr int kAreaKindNoise = 4066;       // 噪音
inline constexpr int kAreaKindDynamic = 4067;     // 动态

// Program properties.
inline constexpr int kPlayMode = 4070;               // 播放模式
inline constexpr int kFixedLengthSettings = 4071;    // 定长播放设置
inline constexpr int kScheduledSettings = 4072;      // 定时播放设置
inline constexpr int kPlayLengthSeconds = 4073;      // 时间(秒)
inline constexpr int kPlayLengthRange = 4074;        // 节目定长时间的范围是:
inline constexpr int kDateLimit = 4075;              // 播放时效
inline constexpr int kStartDate = 4076;              // 开始日期
inline constexpr int kEndDate = 4077;                // 结束日期
inline constexpr int kMonday = 4078;                 // 星期一
inline constexpr int kTimeLimit = 4085;              // 播放时段
inline constexpr int kStartTime = 4086;              // 开始时间
inline constexpr int kEndTime = 4087;                // 结束时间
inline constexpr int kLockProgram = 4088;            // 锁定节目
inline constexpr int kLockProgramDescription = 4089; // 发送锁定节目命令
inline constexpr int kUnlockProgram = 4397;          // 解锁节目
inline constexpr int kPlayModeFixedLength = 4600;    // 定长播放
inline constexpr int kPlayModeScheduled = 4601;      // 定时播放
inline constexpr int kPlayModeSequential = 4602;     // 顺序播放

// Area geometry, colours, play lists, video areas.
inline constexpr int kStartX = 4091;        // 起点X
inline constexpr int kStartY = 4092;        // 起点Y
inline constexpr int kWidth = 4093;         // 宽度
inline constexpr int kHeight = 4094;        // 高度
inline constexpr int kColorRed = 4100;      // 红色
inline constexpr int kColorGreen = 4101;    // 绿色
inline constexpr int kColorYellow = 4102;   // 黄色
inline constexpr int kColorBlack = 4192;    // 黑色
inline constexpr int kCoordinates = 4104;   // 坐标
inline constexpr int kDisplayMode = 4105;   // 显示方式
inline constexpr int kRunSpeed = 4106;      // 运行速度
inline constexpr int kStayTime = 4107;      // 停留时间
inline constexpr int kFileList = 4129;      // 文件列表
inline constexpr int kWordText = 4130;      // 文本
inline constexpr int kWordPicture = 4161;   // 图片
inline constexpr int kWordTable = 4162;     // 表格
inline constexpr int kModify = 4164;        // 修改
inline constexpr int kAnimationFile = 4165; // 动画文件
inline constexpr int kOpen = 4166;          // 打开
inline constexpr int kTotalFrames = 4169;   // 总帧数
inline constexpr int kValidFrames = 4170;   // 有效帧数

// Text areas.
inline constexpr int kTextFormat = 4095;     // 格式
inline constexpr int kTextSingleLine = 4096; // 单行
inline constexpr int kTextMultiLine = 4097;  // 多行
inline constexpr int kTextFont = 4098;       // 字体
inline constexpr int kTextColor = 4099;      // 颜色
inline constexpr int kTextContent = 4103;    // 内容
inline constexpr int kTextEffects = 4157;    // 特技
inline constexpr int kTextOpen = 4158;       // 打开

// Area borders.
inline constexpr int kBorder = 4335;                 // 边框
inline constexpr int kBorderClockwise = 4496;        // 顺时针转动
inline constexpr int kBorderCounterClockwise = 4497; // 逆时针转动
inline constexpr int kBorderStill = 4498;            // 静止
inline constexpr int kBorderFlash = 4499;            // 闪烁
inline constexpr int kBorderFlashClockwise = 4500;   // 闪烁顺时针转动
inline constexpr int kDirection = 4501;              // 方向
inline constexpr int kClockwise = 4502;              // 顺时针
inline constexpr int kCounterClockwise = 4503;       // 逆时针
inline constexpr int kBorderSpeed = 4505;            // 速度

// Display effects.
inline constexpr int kEffectExpandVertical = 43;             // 上下展开
inline constexpr int kEffectExpandHorizontal = 44;           // 左右展开
inline constexpr int kEffectFlash = 45;                      // 闪烁
inline constexpr int kEffectBlindsBottomUp = 46;             // 下上百叶
inline constexpr int kEffectBlindsTopDown = 47;              // 上下百叶
inline constexpr int kEffectBlindsLeftRight = 48;            // 左右百叶
inline constexpr int kEffectBlindsRightLeft = 49;            // 右左百叶
inline constexpr int kEffectEdgesToCentreDiamond = 50;       // 四周向中间(菱形)
inline constexpr int kEffectFanOpen = 51;                    // 扇形展开
inline constexpr int kEffectInterleave = 55;                 // 穿插
inline constexpr int kEffectSnow = 56;                       // 飘雪
inline constexpr int kEffectBubbles = 57;                    // 冒泡
inline constexpr int kEffectLaserUp = 58;                    // 向上镭射
inline constexpr int kEffectLaserDown = 59;                  // 向下镭射
inline constexpr int kEffectLaserLeft = 60;                  // 向左镭射
inline constexpr int kEffectLaserRight = 61;                 // 向右镭射
inline constexpr int kEffectStretchUp = 62;                  // 向上拉伸
inline constexpr int kEffectFanClose = 63;                   // 扇形关闭
inline constexpr int kEffectStretchDown = 64;                // 向下拉伸
inline constexpr int kEffectStretchLeft = 65;                // 向左拉伸
inline constexpr int kEffectStretchRight = 66;               // 向右拉伸
inline constexpr int kEffectRandom = 4108;                   // 随机
inline constexpr int kEffectStatic = 4109;                   // 静止显示
inline constexpr int kEffectInstant = 4110;                  // 快速显示
inline constexpr int kEffectScrollLeft = 4111;               // 向左连移
inline constexpr int kEffectScrollRight = 4112;              // 向右连移
inline constexpr int kEffectScrollUp = 4113;                 // 向上连移
inline constexpr int kEffectScrollDown = 4114;               // 向下连移
inline constexpr int kEffectMoveLeft = 4115;                 // 向左移动
inline constexpr int kEffectMoveRight = 4116;                // 向右移动
inline constexpr int kEffectMoveUp = 4117;                   // 向上移动
inline constexpr int kEffectMoveDown = 4118;                 // 向下移动
inline constexpr int kEffectCurtainUp = 4119;                // 向上拉幕
inline constexpr int kEffectCurtainDown = 4120;              // 向下拉幕
inline constexpr int kEffectCurtainLeft = 4121;              // 向左拉幕
inline constexpr int kEffectCurtainRight = 4122;             // 向右拉幕
inline constexpr int kEffectCloseVertical = 4123;            // 上下闭合
inline constexpr int kEffectOpenVertical = 4124;             // 上下对开
inline constexpr int kEffectCloseHorizontal = 4125;          // 左右闭合
inline constexpr int kEffectOpenHorizontal = 4126;           // 左右对开
inline constexpr int kEffectBlindsVertical = 4127;           // 垂直百叶
inline constexpr int kEffectBlindsHorizontal = 4128;         // 水平百叶
inline constexpr int kEffectCoverTopLeftStraight = 4131;     // 左上角覆盖(直线)
inline constexpr int kEffectCoverTopRightStraight = 4132;    // 右上角覆盖(直线)
inline constexpr int kEffectCoverBottomLeftStraight = 4133;  // 左下角覆盖(直线)
inline constexpr int kEffectCoverBottomRightStraight = 4134; // 右下角覆盖(直线)
inline constexpr int kEffectCoverTopLeftDiagonal = 4135;     // 左上角覆盖(斜线)
inline constexpr int kEffectCoverTopRightDiagonal = 4136;    // 右上角覆盖(斜线)
inline constexpr int kEffectCoverBottomLeftDiagonal = 4137;  // 左下角覆盖(斜线)
inline constexpr int kEffectCoverBottomRightDiagonal = 4138; // 右下角覆盖(斜线)
inline constexpr int kEffectMoveTopLeft = 4139;              // 左上角移
inline constexpr int kEffectMoveTopRight = 4140;             // 右上角移
inline constexpr int kEffectMoveBottomLeft = 4141;           // 左下角移
inline constexpr int kEffectMoveBottomRight = 4142;          // 右下角移
inline constexpr int kEffectRotateLeft360 = 4146;            // 左旋360度
inline constexpr int kEffectRotateLeft180 = 4147;            // 左旋180度
inline constexpr int kEffectRotateLeft90 = 4148;             // 左旋90度
inline constexpr int kEffectRotateRight360 = 4149;           // 右旋360度
inline constexpr int kEffectRotateRight180 = 4150;           // 右旋180度
inline constexpr int kEffectRotateRight90 = 4151;            // 右旋90度
inline constexpr int kEffectCentreOutRectangle = 4152;       // 中间向四周(矩形)
inline constexpr int kEffectCentreOutDiamond = 4153;         // 中间向四周(菱形)
inline constexpr int kEffectCentreOutCross = 4154;           // 中间向四周(十字)
inline constexpr int kEffectEdgesToCentreRectangle = 4155;   // 四周向中间(矩形)
inline constexpr int kEffectEdgesToCentreCross = 4156;       // 四周向中间(十字)

// Clock areas.
inline constexpr int kClockHourPointRadius = 4173;    // 时点半径
inline constexpr int kClockHourHandWidth = 4175;      // 时针宽度
inline constexpr int kClockMinuteHandWidth = 4176;    // 分针宽度
inline constexpr int kClockSecondHandWidth = 4177;    // 秒针宽度
inline constexpr int kClockPointShape = 4178;         // 形状
inline constexpr int kShapeNumeral = 4179;            // 数字
inline constexpr int kShapeSquare = 4180;             // 方形
inline constexpr int kShapeRound = 4181;              // 圆形
inline constexpr int kClockDate = 4184;               // 日期
inline constexpr int kClockWeek = 4185;               // 星期
inline constexpr int kClockBackText = 4187;           // 背景文字
inline constexpr int kClockFont = 4188;               // 字体
inline constexpr int kClockColor = 4189;              // 颜色
inline constexpr int kClockRadius = 4190;             // 半径
inline constexpr int kClockHandWidth = 4191;          // 宽度
inline constexpr int kClockFormat = 4193;             // 格式
inline constexpr int kClockQuarterPointRadius = 4334; // 369点半径
inline constexpr int kClockText = 4206;               // 文字
inline constexpr int kBackTextUp = 4326;              // 背景文字上移
inline constexpr int kBackTextDown = 4327;            // 背景文字下移
inline constexpr int kDefaultClockBackText = 4512;    // 北京

// Date formats (clock and date areas) and time difference.
inline constexpr int kDateFormatLongYearChinese = 4194;   // YYYY年MM月DD日
inline constexpr int kDateFormatShortYearChinese = 4195;  // YY年MM月DD日
inline constexpr int kDateFormatMonthDayYear = 4196;      // MM/DD/YYYY
inline constexpr int kDateFormatYearMonthDaySlash = 4197; // YYYY/MM/DD
inline constexpr int kDateFormatYearMonthDayDash = 4198;  // YYYY-MM-DD
inline constexpr int kDateFormatShortYearDots = 4199;     // YY.MM.DD
inline constexpr int kDateFormatMonthDayChinese = 4200;   // MM月DD日
inline constexpr int kClockWeekFormatXingqi = 4201;       // 星期X
inline constexpr int kClockWeekFormatEnglish = 4202;      // Mon
inline constexpr int kClockWeekFormatZhou = 4203;         // 周X
inline constexpr int kHours = 4210;                       // 时
inline constexpr int kMinutes = 4211;                     // 分
inline constexpr int kSeconds = 4212;                     // 秒
inline constexpr int kTimeDifference = 4229;              // 时差

// Date areas.
inline constexpr int kDateMode = 4222;                 // 模式
inline constexpr int kDateSingleLine = 4223;           // 单行
inline constexpr int kDateMultiLine = 4224;            // 多行
inline constexpr int kDateShowDate = 4225;             // 日期
inline constexpr int kDateShowWeek = 4226;             // 星期
inline constexpr int kDateShowTime = 4227;             // 时间
inline constexpr int kDateFixedText = 4228;            // 固定文本
inline constexpr int kDateWeekFormatXingqi = 4237;     // 星期X
inline constexpr int kDateWeekFormatEnglish = 4238;    // Mon
inline constexpr int kDateWeekFormatZhou = 4239;       // 周X
inline constexpr int kTimeFormatChineseSeconds = 4240; // HH时mm分ss秒
inline constexpr int kTimeFormatChineseMinutes = 4241; // HH时mm分
inline constexpr int kTimeFormatSeconds = 4242;        // HH:mm:ss
inline constexpr int kTimeFormatMinutes = 4243;        // HH:mm
inline constexpr int kDateColor = 4244;                // 颜色
inline constexpr int kDateFont = 4245;                 // 字体
inline constexpr int kDateFormat = 4246;               // 格式
inline constexpr int kDateText = 4247;                 // 文字

// Count (timer) areas; the mode items are shared with sensor areas.
inline constexpr int kCountMode = 4248;       // 模式
inline constexpr int kCountSingleLine = 4249; // 单行
inline constexpr int kCountMultiLine = 4250;  // 多行
inline constexpr int kCountTargetTime = 4251; // 目标时间
inline constexpr int kCountText = 4255;       // 文字
inline constexpr int kCountFixedText = 4256;  // 固定文本
inline constexpr int kCountDays = 4257;       // 天
inline constexpr int kCountTextFont = 4258;   // 字体

// Sensor areas.
inline constexpr int kTemperatureColor = 4260;    // 颜色
inline constexpr int kTemperatureFont = 4261;     // 字体
inline constexpr int kTemperatureText = 4262;     // 文字
inline constexpr int kTemperatureTextFont = 4264; // 字体
inline constexpr int kTemperatureUnit = 4265;     // 单位
inline constexpr int kSensorModel = 4266;         // 传感器型号
inline constexpr int kHumidityColor = 4269;       // 颜色
inline constexpr int kHumidityFont = 4270;        // 字体
inline constexpr int kHumidityText = 4271;        // 文字
inline constexpr int kHumidityTextFont = 4273;    // 字体
inline constexpr int kHumidityUnit = 4274;        // 单位
inline constexpr int kNoiseColor = 4277;          // 颜色
inline constexpr int kNoiseFont = 4278;           // 字体
inline constexpr int kNoiseText = 4279;           // 文字
inline constexpr int kNoiseTextFont = 4281;       // 字体
inline constexpr int kNoiseUnit = 4282;           // 单位

// Date and time words drawn on the card.
inline constexpr int kYearChar = 4700;            // 年
inline constexpr int kMonthChar = 4701;           // 月
inline constexpr int kDayChar = 4702;             // 日
inline constexpr int kHourChar = 4703;            // 时
inline constexpr int kMinuteChar = 4704;          // 分
inline constexpr int kSecondChar = 4705;          // 秒
inline constexpr int kWeekdayMonday = 4706;       // 一
inline constexpr int kWeekdayTuesday = 4707;      // 二
inline constexpr int kWeekdayWednesday = 4708;    // 三
inline constexpr int kWeekdayThursday = 4709;     // 四
inline constexpr int kWeekdayFriday = 4710;       // 五
inline constexpr int kWeekdaySaturday = 4711;     // 六
inline constexpr int kWeekXing = 4712;            // 星
inline constexpr int kWeekQi = 4713;              // 期
inline constexpr int kWeekZhou = 4714;            // 周
inline constexpr int kCountDayUnit = 4715;        // 天
inline constexpr int kCountHourUnitFirst = 4716;  // 小
inline constexpr int kCountHourUnitSecond = 4717; // 时
inline constexpr int kCountMinuteUnit = 4718;     // 分
inline constexpr int kCountSecondUnit = 4719;     // 秒

// Card-data generation warnings.
inline constexpr int kAreaTooSmall = 65110; // 区域%s太小,放不下一个字符,请调整区域大小或边框!
inline constexpr int kAreaTooManyFrames = 65111; // 区域%s的页数超过控制卡的上限,请减少内容!
inline constexpr int kProgramTooManyAreas = 65112;   // 节目%s的区域超过255个,请减少区域!
inline constexpr int kScreenTooManyPrograms = 65113; // 显示屏%s的节目超过255个,请减少节目!
inline constexpr int kTargetTimeOutOfRange = 65114; // 区域%s的目标时间超出控制卡能表示的年份,请修改目标时间!
inline constexpr int kAreaFileUnreadable = 65130; // 区域%s的文件%s无法读取,发送为空白!

// Communication: command progress and outcome, send checks.
inline constexpr int kConnectingCard = 4313;       // 连接控制卡....
inline constexpr int kGeneratingData = 4314;       // 正在生成数据....
inline constexpr int kWaitingToSend = 4404;        // 等待发送中....
inline constexpr int kLockProgramSending = 4394;   // 正在发送锁定节目....
inline constexpr int kLockProgramDone = 4395;      // 发送锁定节目成功
inline constexpr int kLockProgramFailed = 4396;    // 发送锁定节目失败
inline constexpr int kUnlockProgramSending = 4398; // 正在发送解锁节目....
inline constexpr int kUnlockProgramDone = 4399;    // 发送解锁节目成功
inline constexpr int kUnlockProgramFailed = 4400;  // 发送解锁节目失败
inline constexpr int kOverlappingAreas = 4550; // 以下节目内的区域有重叠,请根据提示重新编辑节目!
inline constexpr int kEmptyProgramsUnder = 4553; // %s下的节目有的为空,请重新编辑后再发送!

// Application shell: panes, status bar, tray, status-code messages.
inline constexpr int kScreenListPane = 4000;        // 显示屏列表
inline constexpr int kCommonToolBar = 4003;         // 常用
inline constexpr int kProgramToolBar = 4005;        // 节目编辑
inline constexpr int kAlignAreasToolBar = 4006;     // 区域对齐
inline constexpr int kPreview = 4159;               // 预览
inline constexpr int kEditToolBar = 4325;           // 编辑
inline constexpr int kPropertyPane = 4522;          // 对象属性
inline constexpr int kClusterPane = 4408;           // 集群发送管理
inline constexpr int kCurrentScreen = 4307;         // 当前显示屏
inline constexpr int kNone = 4308;                  // 无
inline constexpr int kSystemStatus = 4309;          // 系统状态
inline constexpr int kIdle = 4310;                  // 空闲
inline constexpr int kSendProgress = 4401;          // 发送进度
inline constexpr int kTip = 4311;                   // 小贴士
inline constexpr int kWelcome = 4312;               // 欢 迎 使 用 Korvelantis 2013！
inline constexpr int kViewSendLog = 4321;           // 查看发送记录
inline constexpr int kClickToSetTip = 4322;         // 点击设置小贴士内容
inline constexpr int kTrayBalloon = 32820;          // Korvelantis 运行在后台!
inline constexpr int kTrayTitle = 32821;            // Korvelantis
inline constexpr int kTrayTip = 32822;              // 双击图标,恢复窗口
inline constexpr int kNoSerialPort = 4052;          // 系统找不到串口!!!
inline constexpr int kCommandBusy = 4444;           // 命令未发送完,请稍候重试!
inline constexpr int kTooManyAreas = 4426;          // 超过节目支持的区域个数!
inline constexpr int kDataExceedsCapacity = 4476;   // %s的数据量超过卡的存储容量!
inline constexpr int kSelectOrCreateProgram = 4427; // 请选择节目或新建节目!
inline constexpr int kUnknownError = 4403;          // 未知错误!
inline constexpr int kGprsServerStarted = 4440;     // GPRS服务器启动成功!
inline constexpr int kGprsServerAlreadyStarted = 4448; // GPRS服务器已经启动成功,如需重新启动请重启软件!
inline constexpr int kGprsServerFailed = 4447;     // GPRS服务器启动失败!
inline constexpr int kOpenFirmwareFile = 4490;     // 请打开要升级的新固件文件!
inline constexpr int kNetServerStarted = 4516;     // NET服务器启动成功!
inline constexpr int kNetServerFailed = 4517;      // NET服务器启动失败!
inline constexpr int kTerminalOnline = 4518;       // 终端 %s上线!
inline constexpr int kTerminalOffline = 4519;      // 终端%s下线!
inline constexpr int kFirmwareFormatError = 65000; // 固件文件格式错误!
inline constexpr int kScreenSizeOutOfRange = 65021; // 显示屏大小超出控制卡控制范围，请调整屏宽屏高！

// Card queries and the card search.
inline constexpr int kNoCardFound = 5;            // 未搜索到控制卡,请检查串口是否连接!
inline constexpr int kScreenNumber = 12;          // 屏号
inline constexpr int kSubnetMask = 13;            // 子网掩码
inline constexpr int kGateway = 14;               // 网关
inline constexpr int kMacAddress = 15;            // MAC地址
inline constexpr int kPortNumber = 4042;          // 端口号
inline constexpr int kGettingCardInfo = 65017;    // 正在获取控制卡信息...
inline constexpr int kNoCardDetected = 65018;     // 未检测到控制卡接入
inline constexpr int kCardInfoReceived = 65019;   // 获取控制卡信息成功
inline constexpr int kNoCardFoundNetwork = 65317; // 未搜索到控制卡,请检查网络是否连接!
inline constexpr int kDialogNotAvailable = 65318; // 该功能暂不可用!

inline constexpr int kOpenSerialPortFailed = 4402; // 打开串口失败!
inline constexpr int kClusterSendMode = 4412;      // 当前系统处于集群发送模式!
inline constexpr int kSingleSendMode = 4413;       // 当前系统处于单屏发送模式!
inline constexpr int kMaxPrograms = 4069;          // 显示屏最大支持%d个节目!
inline constexpr int kAreaKindLimit = 4474;        // 节目只能添加%d个%s区域!
inline constexpr int kConfirmDelete = 5070;        // 是否确定删除!

// The screen tree's context menus and the share dialog.
inline constexpr int kMenuCopyProgram = 36001;   // 复制节目\tCtrl+C
inline constexpr int kMenuPasteProgram = 36002;  // 粘贴节目\tCtrl+V
inline constexpr int kMenuAddProgram = 36003;    // 添加节目
inline constexpr int kMenuSharePrograms = 36004; // 共享节目
inline constexpr int kMenuCut = 36005;           // 剪切\tCtrl+X
inline constexpr int kMenuCopy = 36006;          // 复制\tCtrl+C
inline constexpr int kMenuPaste = 36007;         // 粘贴\tCtrl+V
inline constexpr int kMenuDelete = 36008;        // 删除\tDelete
inline constexpr int kShareTargets = 36010;      // 选择要共享节目的显示屏:
inline constexpr int kShareReplace = 36011;      // 替换显示屏原有的节目
inline constexpr int kClipboardForeign = 36012;  // 剪贴板中不是本程序的对象数据!
inline constexpr int kClipboardVersion = 36013;  // 剪贴板中的对象数据版本不受支持!
inline constexpr int kClipboardDamaged = 36014;  // 剪贴板中的对象数据已损坏!

// Dynamic areas: property-grid items, the watcher's data commands and partial updates.
inline constexpr int kDynamicFormat = 4095;        // 格式
inline constexpr int kDynamicSingleLine = 4096;    // 单行
inline constexpr int kDynamicMultiLine = 4097;     // 多行
inline constexpr int kDynamicFont = 4098;          // 字体
inline constexpr int kDynamicColor = 4099;         // 颜色
inline constexpr int kDynamicEffects = 4157;       // 特技
inline constexpr int kDynamicOpen = 4158;          // 打开
inline constexpr int kDynamicFileType = 4285;      // 文件类型
inline constexpr int kDynamicKindText = 4286;      // 文本
inline constexpr int kDynamicKindPicture = 4287;   // 图片
inline constexpr int kDynamicTextFile = 4288;      // 文本文件
inline constexpr int kDynamicTextCategory = 4289;  // 文本
inline constexpr int kDynamicCheckInterval = 4292; // 检测间隔(秒)
inline constexpr int kDynamicStart = 4301;         // 启动
inline constexpr int kDynamicStop = 4302;          // 停止
inline constexpr int kDynamicDataSending = 4315;   // 正在发送显示数据....
inline constexpr int kDynamicDataDone = 4316;      // 发送数据成功
inline constexpr int kDynamicDataFailed = 4317;    // 发送数据失败
inline constexpr int kDynamicParaSending = 4357;   // 正在发送重载屏参....
inline constexpr int kDynamicParaDone = 4358;      // 发送重载屏参成功
inline constexpr int kDynamicParaFailed = 4359;    // 发送重载屏参失败
inline constexpr int kDynamicConnecting = 65230;   // 连接控制卡
inline constexpr int kDynamicUpdateDone = 65231;   // 更新动态区域成功
inline constexpr int kDynamicUpdateFailed = 65232; // 更新动态区域失败
inline constexpr int kDynamicModeUnavailable = 65233; // 当前通信方式不能更新动态区域%s,下次检测时重试!
inline constexpr int kDynamicNoProgram = 65234; // 动态区域%s不在节目中,下次检测时重试!
inline constexpr int kDynamicRefused =
    65235; // 控制卡拒绝了动态区域%s的更新(应答%d),重载屏参后发送全部节目数据
inline constexpr int kDynamicNoAnswer = 65236; // 控制卡没有应答动态区域%s的更新,下次检测时重试!
inline constexpr int kDynamicFileUnreadable = 65237; // 无法读取文件%s!

// Tables: default table title and font.
inline constexpr int kTableTitle = 4452;    // 表格
inline constexpr int kTableFontFace = 4453; // 宋体

// Main window: menus, commands, cluster-send pane, access-code prompt, dialog routing.
inline constexpr int kPasswordWrong = 99;         // 密码输入错误,请重新输入!
inline constexpr int kScreenParaLogin = 103;      // 屏参设置
inline constexpr int kAdvancedLogin = 109;        // 高级设置登录
inline constexpr int kUsbSelectCard = 111;        // 选择U盘卡
inline constexpr int kModifyLocalIp = 120;        // 修改本机IP
inline constexpr int kMenuFile = 65300;           // 文件(&F)
inline constexpr int kMenuEdit = 65301;           // 编  辑(&E)
inline constexpr int kMenuAdd = 65302;            // 添加
inline constexpr int kMenuSettings = 65306;       // 设  置(&S)
inline constexpr int kMenuLanguage = 65304;       // 语言(&L)
inline constexpr int kMenuHelp = 65305;           // 帮助(&H)
inline constexpr int kMenuBar = 4002;             // 菜单栏
inline constexpr int kSendCommandsToolBar = 4306; // 发送命令
inline constexpr int kSetTipTitle = 4323;         // 设置小贴士
inline constexpr int kExtendToolBar = 4324;       // 扩展功能
inline constexpr int kSendModeToolBar = 4405;     // 发送模式
inline constexpr int kSingleSendItem = 4406;      // 单屏发送
inline constexpr int kClusterSendItem = 4407;     // 集群发送
inline constexpr int kSendModeTip = 4411;         // 选择发送模式
inline constexpr int kColumnScreen = 4409;        // 显示屏
inline constexpr int kColumnSendStatus = 4410;    // 发送状态
inline constexpr int kColumnCommMode = 4428;      // 通信模式
inline constexpr int kColumnCommParam = 4429;     // 通信参数
inline constexpr int kCheckStateChecked = 4414;   // Check State: Checked
inline constexpr int kCheckStateUnchecked = 4415; // Check State: Unchecked
inline constexpr int kDirectUdp = 4586;           // 单机直连
inline constexpr int kSendDataSending = 4315;     // 正在发送显示数据....
inline constexpr int kSendDataDone = 4316;        // 发送数据成功
inline constexpr int kSendDataFailed = 4317;      // 发送数据失败
inline constexpr int kTimingSending = 4318;       // 正在发送校时....
inline constexpr int kTimingDone = 4319;          // 发送校时成功
inline constexpr int kTimingFailed = 4320;        // 发送校时失败
inline constexpr int kPowerOnSending = 4348;      // 正在发送开机....
inline constexpr int kPowerOnDone = 4349;         // 发送开机成功
inline constexpr int kPowerOnFailed = 4350;       // 发送开机失败
inline constexpr int kPowerOffSending = 4351;     // 正在发送关机....
inline constexpr int kPowerOffDone = 4352;        // 发送关机成功
inline constexpr int kPowerOffFailed = 4353;      // 发送关机失败
inline constexpr int kResetSending = 4354;        // 正在发送复位....
inline constexpr int kResetDone = 4355;           // 发送复位成功
inline constexpr int kResetFailed = 4356;         // 发送复位失败
inline constexpr int kSetParaSending = 4357;      // 正在发送重载屏参....
inline constexpr int kSetParaDone = 4358;         // 发送重载屏参成功
inline constexpr int kSetParaFailed = 4359;       // 发送重载屏参失败
inline constexpr int kPowerTimingSending = 4382;  // 正在发送定时开关机....
inline constexpr int kPowerTimingDone = 4383;     // 发送定时开关机成功
inline constexpr int kPowerTimingFailed = 4384;   // 发送定时开关机失败
inline constexpr int kLightSending = 4385;        // 正在发送调亮....
inline constexpr int kLightDone = 4386;           // 发送调亮成功
inline constexpr int kLightFailed = 4387;         // 发送调亮失败
inline constexpr int kResetParaConfirm = 4532; // 重置屏参控制器上的节目将被擦除,恢复最大亮度,继续吗?
inline constexpr int kCommParaLogin = 65001;        // 设置通讯参数
inline constexpr int kNotAvailable = 65200;         // “%s”暂不可用:此版本尚未提供该功能。
inline constexpr int kDeadlineCommand = 65201;      // 截止日期设置
inline constexpr int kMacCommand = 65202;           // MAC地址设置
inline constexpr int kOptionsCommand = 65203;       // 选项
inline constexpr int kUsbSaveData = 65204;          // U盘保存数据
inline constexpr int kPasswordLabel = 65205;        // 密码：
inline constexpr int kFoundCardLink = 65207;        // 关联到选中显示屏
inline constexpr int kPasswordRetryWait = 65206;    // 请等待%d秒后再试。
inline constexpr int kSelectAll = 32921;            // 全选
inline constexpr int kSelectNone = 32922;           // 不全选
inline constexpr int kMenuNew = 57600;              // 新建
inline constexpr int kMenuOpen = 57601;             // 打开
inline constexpr int kMenuSave = 57603;             // 保存
inline constexpr int kMenuSaveAs = 57604;           // 另存为(&A)...
inline constexpr int kMenuExit = 57665;             // 退出(&X)
inline constexpr int kMenuEditCut = 57635;          // 剪切
inline constexpr int kMenuEditCopy = 57634;         // 复制
inline constexpr int kMenuEditPaste = 57637;        // 粘贴
inline constexpr int kMenuEditDelete = 32808;       // 删除
inline constexpr int kMenuScreenParameters = 32776; // 设置屏参
inline constexpr int kMenuResetParameters = 32890;  // 重置屏参
inline constexpr int kMenuSystemReset = 32886;      // 系统复位
inline constexpr int kMenuTimeSync = 32862;         // 校时
inline constexpr int kMenuBrightness = 32863;       // 调亮
inline constexpr int kMenuTimedPower = 32880;       // 定时
inline constexpr int kMenuPowerOn = 32864;          // 开机
inline constexpr int kMenuPowerOff = 32865;         // 关机
inline constexpr int kMenuSend = 32866;             // 发送
inline constexpr int kMenuVoice = 32976;            // 语音
inline constexpr int kMenuSearchCard = 32980;       // 搜卡
inline constexpr int kMenuPreview = 32848;          // 预览
inline constexpr int kMenuStopPreview = 32850;      // 停止
inline constexpr int kMenuAlignUp = 32816;          // 向上
inline constexpr int kMenuAlignDown = 32817;        // 向下
inline constexpr int kMenuAlignLeft = 32818;        // 向左
inline constexpr int kMenuAlignRight = 32819;       // 向右
inline constexpr int kMenuNetworkConfig = 32954;    // 网络配置
inline constexpr int kMenuFullScreenTest = 32964;   // 全屏测试
inline constexpr int kMenuUsb = 32969;              // USB
inline constexpr int kMenuServerSearch = 32966;     // 服务器模式搜卡
inline constexpr int kMenuFirmware = 32947;         // 控制卡程序维护
inline constexpr int kMenuCommParameters = 32968;   // 设置控制卡通讯参数
inline constexpr int kMenuLoadFontFile = 32982;     // 加载字库文件
inline constexpr int kMenuChangeLocalIp = 32991;    // 修改本机IP
inline constexpr int kMenuLanguageChinese = 32771;  // 简体
inline constexpr int kMenuLanguageTraditional = 32772; // 繁体
inline constexpr int kMenuLanguageEnglish = 32773;     // 英文
inline constexpr int kMenuLanguageJapanese = 32952;    // 日文
inline constexpr int kMenuHelpTopics = 57667;          // 帮助主题(&H)
inline constexpr int kMenuTipOfTheDay = 32841;         // 每日一帖
inline constexpr int kMenuCloseOption = 32943;         // 关闭程序设置
inline constexpr int kMenuAbout = 57664;               // 关于 Korvelantis(&A)...
inline constexpr int kMenuExtend = 32944;              // 扩展功能
inline constexpr int kMenuRestore = 32842;             // 恢复窗口

// The designer, the editors and the settings dialogs load no text by id.
} // namespace TextId
